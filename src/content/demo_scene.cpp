#include "content/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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
constexpr int kArcPoints = 24;

const Color kInk = Color::Rgb(0x1E2118);
const Color kOliveDark = Color::Rgb(0x34421F);
const Color kOffWhite = Color::Rgb(0xF6F0DE);
const Color kGoldLight = Color::Rgb(0xFFDB73);

float Wrap01(float v) {
    return v - std::floor(v);
}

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

    void OnFirstFrame() override {
        if (music) music->Play();
    }

    void OnFrame() override {
        const float t = Time::time(), dt = Time::deltaTime();
        Camera* cam = Camera::main();
        if (cam) {
            // Size 5; a tall window sees further up instead, so both soldiers fit across it, with the
            // ground kept at the bottom edge.
            const float size = std::max(5.0f, 4.6f / std::max(cam->aspect(), 0.1f));
            cam->orthographicSize = size;
            cam->object().SetPosition({0, size - 5.0f, -10});
        }
        const float half = cam ? cam->HalfWidth() : 8.9f;

        // The field goes by: sky slowly, ground and crates at marching pace.
        if (sky) sky->material.textureOffset.x = Wrap01(sky->material.textureOffset.x + dt * 0.004f);
        if (ground)
            ground->material.textureOffset.x =
                Wrap01(ground->material.textureOffset.x + dt * kFieldSpeed / kGroundTile);
        for (auto& c : crates) {
            if (!c) continue;
            Vec3 p = c->position();
            p.x -= kFieldSpeed * dt;
            if (p.x < -half - 1.0f) p.x += 2 * half + 2.0f;
            c->SetPosition(p);
        }

        // The two of them keep to the window's width, bobbing as they march.
        const float spread = std::min(4.0f, half * 0.55f);
        const float stand = kSurface + 0.91f;
        if (soldier) {
            soldier->SetPosition({-spread, stand + std::fabs(std::sin(t * 5.0f)) * 0.07f, 0});
            soldier->SetLocalEulerAngles({0, 0, std::sin(t * 5.0f) * 2.0f});
        }
        if (enemy) enemy->SetPosition({spread, stand + std::fabs(std::sin(t * 4.0f + 1.0f)) * 0.05f, 0});

        // The aim: an arc from the pistol to the enemy, tapering as it goes.
        if (arc && soldier && enemy) {
            const Vec3 from = soldier->position() + Vec3{0.62f, 0.18f, 0};
            const Vec3 to = enemy->position() + Vec3{-0.15f, 0.25f, 0};
            const float lift = 1.1f + 0.25f * std::sin(t * 1.7f);
            arc->SetPositionCount(kArcPoints);
            for (int i = 0; i < kArcPoints; ++i) {
                const float k = static_cast<float>(i) / (kArcPoints - 1);
                Vec3 p = Lerp(from, to, k);
                p.y += 4 * lift * k * (1 - k);
                p.z = -1;
                arc->SetPosition(i, p);
            }
        }

        // A damage number rises from the enemy and fades; the enemy flashes as it lands.
        if (damage && enemy) {
            const float phase = std::fmod(t, kHitPeriod) / kHitPeriod;
            const int cycle = static_cast<int>(t / kHitPeriod);
            if (cycle != lastHit_) {
                lastHit_ = cycle;
                damage->text = "-" + std::to_string(Random::Range(12, 40));
            }
            SceneObject& o = damage->object();
            o.SetPosition(enemy->position() + Vec3{0.1f, 1.15f + phase * 0.6f, -2});
            const float pop = phase < 0.12f ? 1.0f + (0.12f - phase) * 3.0f : 1.0f;
            o.SetLocalScale({pop, pop, 1});
            damage->color.a = std::clamp(1.0f - phase * phase * 1.2f, 0.0f, 1.0f);
            if (enemySprite)
                enemySprite->color = phase < 0.1f ? Color{1.0f, 0.72f, 0.68f, 1} : Color::White();
        }
    }

    void Click() {
        ++clicks;
        if (caption) caption->text = clicks == 1 ? "Clicked!" : "Clicked! \xC3\x97" + std::to_string(clicks);
        if (lamp) lamp->color = Color::Rgb(demo::kLampGreen);
        std::printf("demo: button clicked %d\n", clicks);
        std::fflush(stdout);
    }

    void SetVolume(float v) {
        if (music) music->SetVolume(v);
        if (volumeText) volumeText->text = std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
    }

  private:
    int lastHit_ = -1;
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

// A UI element: its pivot at `anchor` of the parent, moved by `at`.
SceneObject& Element(const char* name, SceneObject& parent, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 at) {
    SceneObject& o = Make(name, &parent);
    auto& r = o.AddComponent<UIRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.size = size;
    o.SetLocalPosition({at.x, at.y, 0});
    return o;
}

UIText& Label(SceneObject& o, const char* text, float size, Color color, bool bold,
              TextAnchor align = TextAnchor::Center) {
    auto& t = o.AddComponent<UIText>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = bold;
    t.alignment = align;
    return t;
}

Image& Picture(SceneObject& o, const char* sprite, Color color = Color::White()) {
    auto& i = o.AddComponent<Image>();
    if (sprite) i.SetSprite(sprite);
    i.color = color;
    return i;
}

void BuildDemo() {
    SceneObject& root = Make("DemoScene");
    auto& demo = root.AddComponent<DemoScene>();

    SceneObject& camObj = Make("MainCamera");
    camObj.tag = "MainCamera";
    camObj.SetPosition({0, 0, -10});
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = 5;
    cam.background = Color::Rgb(demo::kSkyTop);

    // ---- the world, back to front
    const float skyBottom = kSurface - 0.5f, skyTop = 5.2f;
    auto& sky = WorldPicture(Make("Sky"), "Demo/Sky", {0, (skyBottom + skyTop) * 0.5f, 50});
    sky.size = {kFieldWidth, skyTop - skyBottom};
    sky.material.textureScale = {kFieldWidth / kSkyTile, 1};
    demo.sky = &sky;

    auto& earth = WorldPicture(Make("Earth"), "UI/White", {0, -5.0f, 40});
    earth.size = {kFieldWidth, 1.7f};
    earth.color = Color::Rgb(0x4E3420);

    // The grass line is 27 px below the top of the 128 px strip.
    auto& ground = WorldPicture(Make("Ground"), "Demo/Ground", {0, kSurface + 0.27f - 0.64f, 30});
    ground.size = {kFieldWidth, 1.28f};
    ground.material.textureScale = {kFieldWidth / kGroundTile, 1};
    demo.ground = &ground;

    const struct { float x, scale; } crates[] = {{-1.6f, 0.9f}, {2.2f, 0.7f}, {7.5f, 0.9f}, {12.0f, 0.8f}};
    for (auto c : crates) {
        SceneObject& o = Make("Crate");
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
    arc.startColor = Color::Rgb(0xFFDB73, 0.95f);
    arc.endColor = Color::Rgb(0xF2B33A, 0.3f);
    demo.arc = &arc;

    SceneObject& dmg = Make("DamageNumber");
    dmg.SetPosition({4, 0, -2});
    auto& dtext = dmg.AddComponent<WorldText>();
    dtext.text = "-25";
    dtext.fontSize = 0.55f;
    dtext.color = Color::Rgb(0xC9392B);
    dtext.bold = true;
    demo.damage = &dtext;

    auto& music = root.AddComponent<AudioSource>();
    music.clip = Resources::LoadClip("00_menu_music.wav");
    music.loop = true;
    music.SetVolume(0.8f);
    demo.music = &music;

    // ---- the UI
    SceneObject& canvas = Make("DemoCanvas");
    canvas.AddComponent<Canvas>();

    SceneObject& bar = Make("TopBar", &canvas);
    {
        auto& r = bar.AddComponent<UIRect>();
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 1};
        r.size = {0, 120};
        Picture(bar, "Map/TopBar");
    }
    auto& title = Label(Element("Title", bar, {0, 0.5f}, {0, 0.5f}, {900, 100}, {44, 6}), "Forward March", 60,
                        kOffWhite, true, TextAnchor::Left);
    title.outline = true;
    Picture(Element("CoinIcon", bar, {1, 0.5f}, {0.5f, 0.5f}, {64, 64}, {-390, 6}), "UI/IconCoin");
    Label(Element("Coins", bar, {1, 0.5f}, {0, 0.5f}, {150, 60}, {-348, 6}), "1250", 40, kGoldLight, true,
          TextAnchor::Left);
    Picture(Element("StarIcon", bar, {1, 0.5f}, {0.5f, 0.5f}, {64, 64}, {-170, 6}), "UI/IconStar");
    Label(Element("Stars", bar, {1, 0.5f}, {0, 0.5f}, {120, 60}, {-128, 6}), "3/60", 40, kGoldLight, true,
          TextAnchor::Left);

    SceneObject& panel = Element("Panel", canvas, {0.5f, 0.64f}, {0.5f, 0.5f}, {760, 460}, {0, 0});
    panel.SetLocalScale({0.8f, 0.8f, 1});
    Picture(panel, "UI/PanelSmall");
    Label(Element("Heading", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 62}, {0, 185}), "Mission 0", 48,
          kOffWhite, true);
    Label(Element("LineEn", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 56}, {0, 78}), "Forward, soldier!", 42,
          kInk, true);
    Label(
        Element("LineRu", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 56}, {0, 22}),
        "\xD0\x92\xD0\xBF\xD0\xB5\xD1\x80\xD1\x91\xD0\xB4, \xD1\x81\xD0\xBE\xD0\xBB\xD0\xB4\xD0\xB0\xD1\x82!",
        42, Color::Rgb(0x8C2218), true);
    Label(Element("Hint", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 40}, {0, -34}),
          "\xD0\x9C\xD0\xB8\xD1\x81\xD1\x81\xD0\xB8\xD1\x8F 0 \xE2\x80\x94 "
          "\xD1\x83\xD1\x87\xD0\xB5\xD0\xB1\xD0\xBD\xD1\x8B\xD0\xB9 \xD0\xBC\xD0\xB0\xD1\x80\xD1\x88",
          26, kOliveDark, false);
    Label(Element("MusicLabel", panel, {0.5f, 0.5f}, {0, 0.5f}, {150, 48}, {-320, -118}), "Music", 32, kInk,
          false, TextAnchor::Left);
    SceneObject& volume = Element("Demo.Volume", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 32}, {20, -118});
    {
        auto& s = volume.AddComponent<Slider>();
        s.back = Resources::LoadSprite("UI/SliderBack");
        s.fill = Resources::LoadSprite("UI/SliderFill");
        s.handle = Resources::LoadSprite("UI/SliderHandle");
        s.SetValueWithoutNotify(0.8f);
        DemoScene* d = &demo;
        s.onValueChanged = [d](float v) { d->SetVolume(v); };
    }
    demo.volumeText = &Label(Element("VolumeValue", panel, {0.5f, 0.5f}, {1, 0.5f}, {110, 48}, {320, -118}),
                             "80%", 32, kInk, true, TextAnchor::Right);

    SceneObject& button = Element("Demo.Click", canvas, {0.5f, 0}, {0.5f, 0.5f}, demo::kButtonSize,
                                  {0, demo::kButtonAboveBottom});
    Picture(button, "UI/Button");
    {
        DemoScene* d = &demo;
        button.AddComponent<Button>().onClick = [d] { d->Click(); };
    }
    SceneObject& cap = Make("Caption", &button);
    {
        auto& r = cap.AddComponent<UIRect>();
        r.Fill();
        cap.SetLocalPosition({0, 6, 0});  // the face sits above the lip
    }
    auto& capText = Label(cap, "Click me", 40, kOffWhite, true);
    capText.outline = true;
    demo.caption = &capText;

    SceneObject& frame =
        Element("LampFrame", canvas, {0.5f, 0}, {0.5f, 0.5f}, {demo::kLampSize + 16, demo::kLampSize + 16},
                {demo::kLampRightOfButton, demo::kButtonAboveBottom});
    Picture(frame, nullptr, kInk);
    demo.lamp = &Picture(
        Element("lamp", frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {demo::kLampSize, demo::kLampSize}, {0, 0}),
        nullptr, Color::Rgb(demo::kLampRed));
}

}  // namespace

void RegisterDemoScene(Engine& engine) {
    engine.RegisterScene("Demo", BuildDemo);
}

}  // namespace fm
