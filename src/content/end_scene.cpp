// "End": the ending screen after the last mission. The victory badge over a parade that scrolls sideways
// without end, and on a dark band across it the two lines and the button back to the map.
#include <cmath>

#include "content/scenes.h"
#include "content/ui_build.h"
#include "core/back_key.h"
#include "menus/end_back.h"
#include "menus/screen_end.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace fm {

namespace {

constexpr const char* kPicture = "End/Background";  // repeats sideways
constexpr Vec2 kPictureSize{19.2f, 9.6f};           // world units at scale 1
constexpr float kViewHeight = 10;                   // twice the camera's size

// Keeps the background over the whole view at any window shape: as high as the view, repeating as often
// as its width needs.
class EndFit : public Script {
  public:
    Ref<SpriteRenderer> rend;
    void OnFirstFrame() override { Fit(); }
    void OnFrame() override { Fit(); }
    void Fit() {
        const Camera* cam = Camera::main();
        if (!cam || !rend) return;
        const float width = 2 * cam->HalfWidth() + 0.2f;
        const float repeat = kPictureSize.x * kViewHeight / kPictureSize.y;
        rend->size = {width, kViewHeight + 0.2f};
        rend->material.textureScale = {width / repeat, 1};
    }
};

// The badge breathes, slowly.
class Breathe : public Script {
  public:
    void OnFrame() override {
        const float k = 1.0f + 0.03f * std::sin(Time::unscaledTime() * 2.0f);
        object().SetLocalScale({k, k, 1});
    }
};

}  // namespace

void BuildEndScene() {
    Engine& e = Engine::Current();
    SceneObject& screen = e.CreateObject("ScreenEnd");
    screen.tag = "MainCamera";
    auto& cam = screen.AddComponent<Camera>();
    cam.orthographicSize = kViewHeight / 2;
    screen.SetPosition({0, 0, -10});
    auto& end = screen.AddComponent<ScreenEnd>();

    SceneObject& back = e.CreateObject("End_Back");
    back.SetPosition({0, 0, 50});
    auto& rend = back.AddComponent<SpriteRenderer>();
    rend.SetSprite(kPicture);
    back.AddComponent<End_Back>().rend = rend;
    back.AddComponent<EndFit>().rend = rend;

    SceneObject& canvas = CanvasRoot("Canvas", 0);
    // The dark band the two lines and the button stand on: the parade's flags and tanks pass under it, so
    // nothing pokes out behind a letter and the button never sits on a tank.
    SceneObject& band =
        UIElement("Band", canvas, {.anchor = {0.5f, 0.5f}, .size = {4000, 520}, .offset = {0, -20}});
    AddImage(band, "End/Band").raycastTarget = false;
    SceneObject& badge = UIElement("Emblem", canvas, {.size = {300, 300}, .offset = {0, 300}});
    AddImage(badge, "Loader/Emblem").raycastTarget = false;
    badge.AddComponent<Breathe>();
    end.victoryTxt = Caption(canvas, {.name = "victoryTxt",
                                      .size = {1600, 150},
                                      .offset = {0, 95},
                                      .font = 120,
                                      .color = palette::kGoldLight});
    end.thanksTxt =
        Caption(canvas, {.name = "thanksTxt", .size = {1600, 80}, .offset = {0, -20}, .font = 56});
    SceneObject& quit = Control(
        canvas, {.name = "ScreenEnd.Quit", .size = {150, 150}, .offset = {0, -150}, .sprite = "UI/BtnPlay"},
        end, &ScreenEnd::Quit);
    TakeBack(quit, end, &ScreenEnd::Quit);
}

}  // namespace fm
