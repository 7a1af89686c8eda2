/*
 * Builds a small self-running scene and keeps it moving. BuildDemo creates the world pictures, the
 * music and the canvas once, and stores refs to the parts that change in one DemoScene script.
 * From then on the script's OnFrame fits the camera to the window first, since the crates and both
 * figures are placed by the resulting half width, and then moves the figures before the arc and
 * the damage number that hang on them. The button and the slider call back into the same script
 * through Click and SetVolume. Two lines on standard output report that the scene is showing and
 * that a click arrived.
 */
#include "content/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/ui_build.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace fm {

namespace {

constexpr float kSurface = -3.3f;     // the grass line the soldiers stand on
constexpr float kFieldSpeed = 0.6f;   // world units per second the field goes by
constexpr float kGroundTile = 5.12f;  // width of one repeat of Demo/Ground
constexpr float kSkyTile = 18.0f;     // width of one repeat of Demo/Sky at the drawn height
constexpr float kFieldWidth = 40.0f;  // wide enough for the widest window
constexpr float kHitPeriod = 1.6f;    // seconds between damage numbers
// Points along the aiming arc, both ends included; it must stay at 2 or more, because OnFrame
// divides by one less than this.
constexpr int kArcPoints = 24;

using palette::kGoldLight;
using palette::kInk;

// Keeps the fractional part, so that a scrolling offset stays small and loses no precision over a
// long run. Going by floor, it wraps negatives upwards too: -0.25 becomes 0.75.
float Wrap01(float v) {
    return v - std::floor(v);
}

// The refs are filled in by BuildDemo after the script is added. Each use checks its ref first, so
// a part that is absent is skipped and the rest goes on moving.
class DemoScene : public Script {
  public:
    Ref<SpriteRenderer> sky, ground, soldierSprite, enemySprite;
    Ref<SceneObject> soldier, enemy;
    std::vector<Ref<SceneObject>> crates;
    Ref<LineRenderer> arc;
    Ref<WorldText> damage;
    Ref<UIText> caption, volumeText;
    Ref<Image> lamp;
    Ref<AudioSource> music;
    int clicks = 0;

    // The music cannot be started when the script is added, as BuildDemo sets the ref only near
    // the end of the world part.
    void OnFirstFrame() override {
        if (music) music->Play();
    }

    void OnFrame() override {
        if (++frames_ == 2) {  // the first picture is on screen: window tests may click now
            std::printf("demo: ready\n");
            // Output to a pipe is buffered, so without the flush a waiting process would not see
            // the line in time.
            std::fflush(stdout);
        }
        const float t = Time::time(), dt = Time::deltaTime();
        Camera* cam = Camera::main();
        if (cam) {
            // Size 5; a tall window sees further up instead, so both soldiers fit across it, with the
            // ground kept at the bottom edge.
            const float size = std::max(5.0f, 4.6f / std::max(cam->aspect(), 0.1f));
            // Below an aspect of 0.92 the half width is held at 4.6. At aspect 0.5 the size is 9.2
            // and the camera's y 4.2, which leaves the bottom edge at -5. The floor of 0.1 on the
            // aspect guards the division.
            cam->orthographicSize = size;
            cam->object().SetPosition({0, size - 5.0f, -10});
        }
        // Read after the size is set, so that it matches this frame's view. The fallback is about
        // 5 * 16 / 9, a 16:9 window at size 5.
        const float half = cam ? cam->HalfWidth() : 8.9f;

        // The field goes by: sky slowly, ground and crates at marching pace.
        if (sky) sky->material.textureOffset.x = Wrap01(sky->material.textureOffset.x + dt * 0.004f);
        // The offset counts repeats of the picture, hence the division by the tile's width: 0.6 /
        // 5.12 is about 0.12 repeats a second, the same pace as the crates, which would otherwise
        // slide over the grass.
        if (ground)
            ground->material.textureOffset.x =
                Wrap01(ground->material.textureOffset.x + dt * kFieldSpeed / kGroundTile);
        for (auto& c : crates) {
            if (!c) continue;
            Vec3 p = c->position();
            p.x -= kFieldSpeed * dt;
            // A crate leaves one unit past the left edge and returns one unit past the right one,
            // out of sight both times: with a half width of 8.9, from -9.9 to 9.9. Adding the
            // whole span, instead of setting the right edge, keeps the overshoot and so the gaps
            // between crates.
            if (p.x < -half - 1.0f) p.x += 2 * half + 2.0f;
            c->SetPosition(p);
        }

        // The two of them keep to the window's width, bobbing as they march.
        const float spread = std::min(4.0f, half * 0.55f);
        // Height of a figure's centre when its feet are on the grass; BuildDemo starts both
        // figures at the same 0.91.
        const float stand = kSurface + 0.91f;
        if (soldier) {
            // The absolute sine gives a hop every half period, about 0.63 s, while the signed sine
            // below tilts the soldier the other way on each hop.
            soldier->SetPosition({-spread, stand + std::fabs(std::sin(t * 5.0f)) * 0.07f, 0});
            soldier->SetLocalEulerAngles({0, 0, std::sin(t * 5.0f) * 2.0f});
        }
        // A different speed and phase keep the enemy out of step with the soldier.
        if (enemy) enemy->SetPosition({spread, stand + std::fabs(std::sin(t * 4.0f + 1.0f)) * 0.05f, 0});

        // The aim: an arc from the pistol to the enemy, tapering as it goes.
        if (arc && soldier && enemy) {
            // Taken after both figures have moved this frame, so the ends of the arc follow their
            // bobbing.
            const Vec3 from = soldier->position() + Vec3{0.62f, 0.18f, 0};
            const Vec3 to = enemy->position() + Vec3{-0.15f, 0.25f, 0};
            const float lift = 1.1f + 0.25f * std::sin(t * 1.7f);
            arc->SetPositionCount(kArcPoints);
            for (int i = 0; i < kArcPoints; ++i) {
                const float k = static_cast<float>(i) / (kArcPoints - 1);
                Vec3 p = Lerp(from, to, k);
                // A parabola added to the straight line: zero at k = 0 and k = 1, so the ends stay
                // put, and exactly `lift` at k = 0.5.
                p.y += 4 * lift * k * (1 - k);
                p.z = -1;
                arc->SetPosition(i, p);
            }
        }

        // A damage number rises from the enemy and fades; the enemy flashes as it lands.
        if (damage && enemy) {
            const float phase = std::fmod(t, kHitPeriod) / kHitPeriod;
            const int cycle = static_cast<int>(t / kHitPeriod);
            // A new number is picked once per period, not every frame. At t = 4.0 the cycle is 2
            // and the phase 0.5.
            if (cycle != lastHit_) {
                lastHit_ = cycle;
                damage->text = "-" + std::to_string(Random::Range(12, 40));
            }
            SceneObject& o = damage->object();
            o.SetPosition(enemy->position() + Vec3{0.1f, 1.15f + phase * 0.6f, -2});
            // Starts at 1.36 times the size and shrinks to 1 by phase 0.12, where both branches
            // meet without a jump.
            const float pop = phase < 0.12f ? 1.0f + (0.12f - phase) * 3.0f : 1.0f;
            o.SetLocalScale({pop, pop, 1});
            // Falls slowly at first: 0.7 at half the period. It would pass zero at a phase of
            // about 0.91, so the clamp keeps the number invisible until the next one.
            damage->color.a = std::clamp(1.0f - phase * phase * 1.2f, 0.0f, 1.0f);
            if (enemySprite)
                enemySprite->color = phase < 0.1f ? Color{1.0f, 0.72f, 0.68f, 1} : Color::White();
        }
    }

    void Click() {
        ++clicks;
        // The count is shown from the second click on.
        if (caption) caption->text = clicks == 1 ? "Clicked!" : "Clicked! \xC3\x97" + std::to_string(clicks);
        if (lamp) lamp->color = Color::Rgb(demo::kLampGreen);
        std::printf("demo: button clicked %d\n", clicks);
        std::fflush(stdout);
    }

    void SetVolume(float v) {
        if (music) music->SetVolume(v);
        // Rounded, not cut off, so that 0.7999 reads as 80%.
        if (volumeText) volumeText->text = std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
    }

  private:
    // No cycle is -1, so the first frame already replaces the placeholder text with a picked
    // number.
    int lastHit_ = -1;
    int frames_ = 0;
};

SceneObject& Make(const char* name, SceneObject* parent = nullptr) {
    return Engine::Current().CreateObject(name, parent);
}

SpriteRenderer& WorldPicture(SceneObject& o, const char* sprite, Vec3 at) {
    o.SetPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(sprite);
    return r;
}

// Positions given here to the figures and the damage number are only starting values; OnFrame sets
// them anew every frame.
void BuildDemo() {
    SceneObject& root = Make("DemoScene");
    auto& demo = root.AddComponent<DemoScene>();

    SceneObject& camObj = Make("MainCamera");
    camObj.tag = "MainCamera";
    camObj.SetPosition({0, 0, -10});
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = 5;
    // Also fills the view above the sky picture, which ends at 5.2, when a tall window sees
    // further up.
    cam.background = Color::Rgb(demo::kSkyTop);

    // ---- the world, back to front
    const float skyBottom = kSurface - 0.5f, skyTop = 5.2f;
    // The sky runs from -3.8 to 5.2, its lower end hidden behind the ground strip. kSkyTile
    // belongs to this height of 9 units, so change the two together or the picture is stretched.
    auto& sky = WorldPicture(Make("Sky"), "Demo/Sky", {0, (skyBottom + skyTop) * 0.5f, 50});
    sky.size = {kFieldWidth, skyTop - skyBottom};
    sky.material.textureScale = {kFieldWidth / kSkyTile, 1};
    demo.sky = &sky;

    // Reaches up to -4.15, behind the lower edge of the ground strip at -4.31, so that no gap
    // shows between them.
    auto& earth = WorldPicture(Make("Earth"), "UI/White", {0, -5.0f, 40});
    earth.size = {kFieldWidth, 1.7f};
    earth.color = palette::kBrownDark;

    // The grass line is 27 px below the top of the 128 px strip.
    auto& ground = WorldPicture(Make("Ground"), "Demo/Ground", {0, kSurface + 0.27f - 0.64f, 30});
    ground.size = {kFieldWidth, 1.28f};
    ground.material.textureScale = {kFieldWidth / kGroundTile, 1};
    demo.ground = &ground;

    const struct { float x, scale; } crates[] = {{-1.6f, 0.9f}, {2.2f, 0.7f}, {7.5f, 0.9f}, {12.0f, 0.8f}};
    for (auto c : crates) {
        SceneObject& o = Make("Crate");
        // Half the scaled height puts the crate on the grass, and 0.05 sinks it in slightly: at
        // scale 0.9 the centre is at -2.9.
        WorldPicture(o, "Demo/Crate", {c.x, kSurface + 0.5f * c.scale - 0.05f, 5});
        o.SetLocalScale({c.scale, c.scale, 1});
        demo.crates.push_back(&o);
    }

    SceneObject& soldier = Make("Soldier");
    demo.soldierSprite = &WorldPicture(soldier, "Demo/Soldier", {-4, kSurface + 0.91f, 0});
    demo.soldier = &soldier;
    SceneObject& enemy = Make("Enemy");
    demo.enemySprite = &WorldPicture(enemy, "Demo/Enemy", {4, kSurface + 0.91f, 0});
    demo.enemy = &enemy;

    SceneObject& arcObj = Make("AimArc");
    arcObj.SetPosition({0, 0, -1});
    auto& arc = arcObj.AddComponent<LineRenderer>();
    arc.startWidth = 0.13f;
    arc.endWidth = 0.025f;
    arc.startColor = kGoldLight.WithAlpha(0.95f);
    arc.endColor = palette::kGold.WithAlpha(0.3f);
    demo.arc = &arc;

    SceneObject& dmg = Make("DamageNumber");
    dmg.SetPosition({4, 0, -2});
    auto& dtext = dmg.AddComponent<WorldText>();
    dtext.text = "-25";
    dtext.fontSize = 0.55f;
    dtext.color = palette::kRed;
    dtext.bold = true;
    demo.damage = &dtext;

    auto& music = root.AddComponent<AudioSource>();
    music.clip = Resources::LoadClip("00_menu_music.wav");
    music.loop = true;
    music.SetVolume(0.8f);
    demo.music = &music;

    // ---- the UI
    SceneObject& canvas = CanvasRoot("DemoCanvas", 0);

    SceneObject& bar =
        UIElement("TopBar", canvas, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {0, 120}});
    {
        // Anchoring to both top corners stretches the bar with the canvas; the width of 0 given
        // above then adds nothing to that.
        auto& r = *bar.GetComponent<UIRect>();
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        AddImage(bar, "Map/TopBar");
    }
    Caption(bar, {.name = "Title",
                  .text = "Forward March",
                  .anchor = {0, 0.5f},
                  .pivot = {0, 0.5f},
                  .size = {900, 100},
                  .offset = {44, 6},
                  .font = 60,
                  .align = TextAnchor::Left});
    // A counter: its icon, and the number to the right of it.
    auto counter = [&](const char* icon, const char* sprite, const char* name, const char* text, float x,
                       float width) {
        // `x` is measured from the bar's right edge, so it is negative. The number starts 42 right
        // of the icon's centre, 10 clear of its 64-wide picture.
        AddImage(UIElement(icon, bar, {.anchor = {1, 0.5f}, .size = {64, 64}, .offset = {x, 6}}), sprite);
        Caption(bar, {.name = name,
                      .text = text,
                      .anchor = {1, 0.5f},
                      .pivot = {0, 0.5f},
                      .size = {width, 60},
                      .offset = {x + 42, 6},
                      .color = kGoldLight,
                      .outline = false,
                      .align = TextAnchor::Left});
    };
    counter("CoinIcon", "UI/IconCoin", "Coins", "1250", -390, 150);
    counter("StarIcon", "UI/IconStar", "Stars", "3/60", -170, 120);

    SceneObject& panel = UIElement("Panel", canvas, {.anchor = {0.5f, 0.64f}, .size = {760, 460}});
    // Everything placed in the panel is laid out in its unscaled 760 by 460 units and drawn at 0.8
    // of that.
    panel.SetLocalScale({0.8f, 0.8f, 1});
    AddImage(panel, "UI/PanelSmall");
    // The panel's lines: bold unless said, never outlined.
    auto line = [&](const char* name, const char* text, Vec2 size, float y, float font, Color color,
                    bool bold = true) {
        Caption(panel, {.name = name,
                        .text = text,
                        .size = size,
                        .offset = {0, y},
                        .font = font,
                        .color = color,
                        .bold = bold,
                        .outline = false});
    };
    line("Heading", "Mission 0", {600, 62}, 185, 48, palette::kOffWhite);
    line("LineEn", "Forward, soldier!", {640, 56}, 78, 42, kInk);
    // A hex escape takes in every hex digit after it, so a digit or a letter from a to f directly
    // behind one needs the literal split there.
    line(
        "LineRu",
        "\xD0\x92\xD0\xBF\xD0\xB5\xD1\x80\xD1\x91\xD0\xB4, \xD1\x81\xD0\xBE\xD0\xBB\xD0\xB4\xD0\xB0\xD1\x82!",
        {640, 56}, 22, 42, palette::kRedDark);
    line("Hint",
         "\xD0\x9C\xD0\xB8\xD1\x81\xD1\x81\xD0\xB8\xD1\x8F 0 \xE2\x80\x94 "
         "\xD1\x83\xD1\x87\xD0\xB5\xD0\xB1\xD0\xBD\xD1\x8B\xD0\xB9 \xD0\xBC\xD0\xB0\xD1\x80\xD1\x88",
         {640, 40}, -34, 26, palette::kOliveDark, false);
    Caption(panel, {.name = "MusicLabel",
                    .text = "Music",
                    .pivot = {0, 0.5f},
                    .size = {150, 48},
                    .offset = {-320, -118},
                    .font = 32,
                    .color = kInk,
                    .bold = false,
                    .outline = false,
                    .align = TextAnchor::Left});
    {
        auto& s = AddSlider(UIElement("Demo.Volume", panel, {.size = {360, 32}, .offset = {20, -118}}));
        // Set without the callback, so the slider, the music's starting volume and the "80%" label
        // each state the same value and must be changed together.
        s.SetValueWithoutNotify(0.8f);
        DemoScene* d = &demo;
        // The callback holds a plain pointer, so the script has to live as long as the slider; the
        // button below relies on the same.
        s.onValueChanged = [d](float v) { d->SetVolume(v); };
    }
    demo.volumeText = &Caption(panel, {.name = "VolumeValue",
                                       .text = "80%",
                                       .pivot = {1, 0.5f},
                                       .size = {110, 48},
                                       .offset = {320, -118},
                                       .font = 32,
                                       .color = kInk,
                                       .outline = false,
                                       .align = TextAnchor::Right});

    // Place and size come from the header's constants, from which other code can work out where to
    // click.
    SceneObject& button =
        UIElement("Demo.Click", canvas,
                  {.anchor = {0.5f, 0}, .size = demo::kButtonSize, .offset = {0, demo::kButtonAboveBottom}});
    AddImage(button, "UI/Button");
    {
        DemoScene* d = &demo;
        button.AddComponent<Button>().onClick = [d] { d->Click(); };
    }
    SceneObject& cap = UIFill("Caption", button);
    cap.SetLocalPosition({0, 6, 0});  // the face sits above the lip
    demo.caption = &AddText(cap, {.text = "Click me"});

    // 16 units larger than the lamp, which leaves a border of 8 on each side.
    SceneObject& frame = UIElement("LampFrame", canvas,
                                   {.anchor = {0.5f, 0},
                                    .size = {demo::kLampSize + 16, demo::kLampSize + 16},
                                    .offset = {demo::kLampRightOfButton, demo::kButtonAboveBottom}});
    AddImage(frame, "", kInk);
    demo.lamp = &AddImage(UIElement("lamp", frame, {.size = {demo::kLampSize, demo::kLampSize}}), "",
                          Color::Rgb(demo::kLampRed));
}

}  // namespace

// Only hands over the builder; the objects are created when BuildDemo runs.
void RegisterDemoScene(Engine& engine) {
    engine.RegisterScene("Demo", BuildDemo);
}

}  // namespace fm
