// The SDL painter, drawing into an off-screen picture: transforms, order, repeats, lines, texts, the UI,
// and what its caches and batches keep.
#include <functional>
#include <string>

#include "draw_fixture.h"
#include "platform/animator.h"

namespace fm::test {
namespace {

using DrawWorld = DrawFixture;

TEST_F(DrawWorld, ClearsWithTheCameraBackground) {
    MakeCamera().background = Color::Rgb(0x336699);
    Draw();
    EXPECT_PRED2(Same, At(5, 5), (Rgb{0x33, 0x66, 0x99}));
    EXPECT_PRED2(Same, At(195, 195), (Rgb{0x33, 0x66, 0x99}));
}

// Flips, negative scales and turns about x, y or z all mirror the picture the way the transform says.
TEST_F(DrawWorld, MirrorsFollowTheWorldTransform) {
    MakeCamera();
    struct Case {
        const char* what;
        const char* sprite;
        bool flipX, flipY;
        Vec3 scale, euler;
        int x, y;  // a point of the sprite, which covers 50..150 both ways
        Rgb seen;
    };
    const Case cases[] = {
        {"plain", "T/Half", false, false, {1, 1, 1}, {}, 70, 100, kRed},
        {"flipX", "T/Half", true, false, {1, 1, 1}, {}, 70, 100, kBlue},
        {"scale x -1", "T/Half", false, false, {-1, 1, 1}, {}, 70, 100, kBlue},
        {"turned about y", "T/Half", false, false, {1, 1, 1}, {0, 180, 0}, 70, 100, kBlue},
        {"turned about z", "T/Half", false, false, {1, 1, 1}, {0, 0, 180}, 70, 100, kBlue},
        {"flipX and scale x -1", "T/Half", true, false, {-1, 1, 1}, {}, 70, 100, kRed},
        {"quarter turn: right side up", "T/Half", false, false, {1, 1, 1}, {0, 0, 90}, 100, 70, kBlue},
        {"quarter turn: left side down", "T/Half", false, false, {1, 1, 1}, {0, 0, 90}, 100, 130, kRed},
        {"top plain", "T/Top", false, false, {1, 1, 1}, {}, 100, 70, kGreen},
        {"flipY", "T/Top", false, true, {1, 1, 1}, {}, 100, 70, kYellow},
        {"scale y -1", "T/Top", false, false, {1, -1, 1}, {}, 100, 70, kYellow},
        {"turned about x", "T/Top", false, false, {1, 1, 1}, {180, 0, 0}, 100, 70, kYellow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& r = MakeSprite(c.sprite, {0, 0, 0});
        r.flipX = c.flipX;
        r.flipY = c.flipY;
        r.object().SetLocalScale(c.scale);
        r.object().SetLocalEulerAngles(c.euler);
        Draw();
        EXPECT_PRED2(Same, At(c.x, c.y), c.seen);
        r.object().SetActive(false);
    }
}

TEST_F(DrawWorld, GreaterZIsFurtherBackThenHierarchyOrder) {
    MakeCamera();
    struct Case {
        const char* what;
        float redZ, blueZ;
        bool blueUnderRed;  // blue is a child of red's object
        Rgb seen;
    };
    const Case cases[] = {
        {"blue nearer", 1, 0, false, kBlue},
        {"red nearer though made first", 0, 1, false, kRed},
        {"equal depth: the later one", 0, 0, false, kBlue},
        {"equal depth: the child after its parent", 0, 0, true, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& red = MakeSprite("T/White", {0, 0, c.redZ});
        red.color = Color::Rgb(0xFF0000);
        auto& blue = MakeSprite("T/White", {0, 0, c.blueZ}, c.blueUnderRed ? &red.object() : nullptr);
        blue.object().SetPosition({0, 0, c.blueZ});
        blue.color = Color::Rgb(0x0000FF);
        Draw();
        EXPECT_PRED2(Same, At(100, 100), c.seen);
        red.object().SetActive(false);
        blue.object().SetActive(false);
    }
}

// Depth first from the roots: a child made late still draws before a later root.
TEST_F(DrawWorld, HierarchyOrderNotCreationOrder) {
    MakeCamera();
    auto& first = engine_->CreateObject("First");
    auto& blue = MakeSprite("T/White", {0, 0, 0});
    blue.color = Color::Rgb(0x0000FF);
    auto& red = MakeSprite("T/White", {0, 0, 0}, &first);  // made last, but under the first root
    red.color = Color::Rgb(0xFF0000);
    Draw();
    EXPECT_PRED2(Same, At(100, 100), kBlue);
}

// The painter draws from the engine's list of renderers, which is in the order they were added; the
// order on screen is still the hierarchy's. A sprite added late to the first object draws under a
// second object's sprite of the same depth, and two renderers of one object draw in their own order.
TEST_F(DrawWorld, ARendererAddedLateKeepsItsObjectsPlace) {
    MakeCamera();
    auto& first = engine_->CreateObject("First");
    auto& blue = MakeSprite("T/White", {0, 0, 0});
    blue.color = Color::Rgb(0x0000FF);
    auto& red = first.AddComponent<SpriteRenderer>();  // added after blue's, to the earlier object
    red.SetSprite("T/White");
    red.color = Color::Rgb(0xFF0000);
    Draw();
    EXPECT_PRED2(Same, At(100, 100), kBlue);

    auto& green = blue.object().AddComponent<SpriteRenderer>();  // blue's object's second, drawn after
    green.SetSprite("T/White");
    green.color = Color::Rgb(0x00FF00);
    Draw();
    EXPECT_PRED2(Same, At(100, 100), kGreen);
    green.enabled = false;
    Draw();
    EXPECT_PRED2(Same, At(100, 100), kBlue) << "a disabled renderer draws nothing";
}

TEST_F(DrawWorld, RepeatsAndScrollsWithTheMaterial) {
    MakeCamera();
    struct Case {
        float scale, offset;
        Rgb at[5];  // at x = 10, 60, 110, 160, 190: 10 px away from every band edge
    };
    const Case cases[] = {
        {1, 0, {kRed, kRed, kBlue, kBlue, kBlue}},
        {2, 0, {kRed, kBlue, kRed, kBlue, kBlue}},  // 50 px red, 50 px blue, ...
        {2, 0.5f, {kBlue, kRed, kBlue, kRed, kRed}},
        {1, 0.25f, {kRed, kBlue, kBlue, kRed, kRed}},
        {1, 1.25f, {kRed, kBlue, kBlue, kRed, kRed}},   // whole pictures wrap
        {1, -0.75f, {kRed, kBlue, kBlue, kRed, kRed}},  // so do negative offsets
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " offset " + std::to_string(c.offset));
        auto& r = MakeSprite("T/Half", {0, 0, 0});
        r.size = {2, 1};  // the whole width of the screen
        r.material.textureScale = {c.scale, 1};
        r.material.textureOffset = {c.offset, 0};
        Draw();
        const int sample[5] = {10, 60, 110, 160, 190};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE("x " + std::to_string(sample[i]));
            EXPECT_PRED2(Same, At(sample[i], 100), c.at[i]);
        }
        r.object().SetActive(false);
    }
}

TEST_F(DrawWorld, LinesTaperAndBlendTheirColours) {
    MakeCamera();
    auto& o = engine_->CreateObject("Line");
    auto& line = o.AddComponent<LineRenderer>();
    line.startWidth = 0.6f;
    line.endWidth = 0.1f;
    line.startColor = Color::Rgb(0xFF0000);
    line.endColor = Color::Rgb(0x0000FF);
    line.SetPositionCount(3);
    line.SetPosition(0, {-0.9f, 0, 0});
    line.SetPosition(1, {0, 0, 0});
    line.SetPosition(2, {0.9f, 0, 0});
    Draw();
    EXPECT_PRED2(Same, At(15, 100), kRed);
    EXPECT_PRED2(Same, At(15, 75), kRed) << "wide at the start";
    EXPECT_PRED3(Near, At(185, 100), kBlue, 40);
    EXPECT_PRED2(Same, At(185, 85), kBack) << "narrow at the end";
    const Rgb mid = At(100, 100);
    EXPECT_GT(mid.r, 60);
    EXPECT_GT(mid.b, 60);
}

TEST_F(DrawWorld, WorldTextSitsOnItsAnchor) {
    MakeCamera();
    auto& o = engine_->CreateObject("Damage");
    auto& t = o.AddComponent<WorldText>();
    t.text = "-25";
    t.fontSize = 0.3f;
    t.color = Color::Rgb(0xFFFFFF);
    struct Case {
        TextAnchor anchor;
        bool leftOfCentre, rightOfCentre;
    };
    for (auto c : {Case{TextAnchor::Center, true, true}, Case{TextAnchor::Left, false, true},
                   Case{TextAnchor::Right, true, false}}) {
        t.anchor = c.anchor;
        Draw();
        int x0, y0, x1, y1;
        ASSERT_TRUE(Ink(x0, y0, x1, y1));
        EXPECT_EQ(x0 < 97, c.leftOfCentre);
        EXPECT_EQ(x1 > 103, c.rightOfCentre);
        EXPECT_NEAR((y0 + y1) * 0.5, 100, 6);
        EXPECT_LE(y1 - y0, 32) << "a line about 0.3 units high";
    }
}

TEST_F(DrawWorld, SpritesAreRasterisedInSizeSteps) {
    MakeCamera();
    auto& r = MakeSprite("T/Half", {0, 0, 0});
    // A tween scaling it by up to a fifth keeps one picture.
    for (float s : {1.01f, 1.05f, 1.1f, 1.15f, 1.2f, 1.24f}) {
        r.object().SetLocalScale({s, s, 1});
        Draw();
    }
    EXPECT_EQ(sprites_->textures(), 1u);
    r.object().SetLocalScale({2, 2, 1});
    Draw();
    EXPECT_EQ(sprites_->textures(), 2u) << "drawn at twice the size, it is rasterised again";
}

TEST_F(DrawWorld, SpriteMemoryStaysWithinItsBudget) {
    MakeCamera();
    sprites_ = std::make_unique<sdl::SpriteCache>(renderer_, 100u * 1024u);
    painter_ = std::make_unique<sdl::Painter>(renderer_, *sprites_, *texts_);
    auto& r = MakeSprite("T/Half", {0, 0, 0});
    for (float s : {1.0f, 1.3f, 1.7f, 2.1f, 2.7f}) {  // each about 100..270 px square
        r.object().SetLocalScale({s, s, 1});
        Draw();
        EXPECT_EQ(sprites_->textures(), 1u) << "over budget, only the picture in use stays";
    }
}

TEST_F(DrawWorld, TextsUnusedForAWhileAreDropped) {
    MakeCamera();
    auto& o = engine_->CreateObject("Damage");
    auto& t = o.AddComponent<WorldText>();
    t.text = "-10";
    for (int i = 0; i < 10; ++i) Draw();
    EXPECT_EQ(texts_->count(), 1u);
    t.text = "-20";
    Draw();
    EXPECT_EQ(texts_->count(), 2u);
    for (int i = 0; i < 240; ++i) Draw();
    EXPECT_EQ(texts_->count(), 1u);
}

TEST_F(DrawWorld, PiecesOfOneTextureShareACallWhenNothingLiesBetween) {
    MakeCamera(10);  // 10 px per unit: room for a row of small sprites
    // Each picture in a texture of its own, as the big ones are.
    sdl::SpriteCache own(renderer_, 64u << 20);
    sdl::Painter unpaged(renderer_, own, *texts_);
    struct Case {
        const char* what;
        float step;   // distance between neighbours; below 1 they overlap
        bool paged;   // both pictures in one texture page
        int batches;  // expected renderer calls for 20 sprites alternating two pictures
    };
    for (auto c : {Case{"apart", 1.2f, false, 2}, Case{"overlapping", 0.5f, false, 20},
                   Case{"overlapping, in a page", 0.5f, true, 1}}) {
        SCOPED_TRACE(c.what);
        std::vector<SceneObject*> made;
        for (int i = 0; i < 20; ++i) {
            auto& r = MakeSprite(i % 2 ? "T/Half" : "T/White", {-9.0f + i * c.step, 0, 0});
            made.push_back(&r.object());
        }
        sdl::Painter& painter = c.paged ? *painter_ : unpaged;
        Paint(painter, c.paged ? *sprites_ : own, *texts_);
        EXPECT_EQ(painter.stats().batches, c.batches);
        for (auto* m : made) m->SetActive(false);
    }
}

// ---- the UI: a 384 x 216 screen shows the 1920 x 1080 canvas at a fifth.
class DrawUI : public DrawFixture {
  protected:
    void SetUp() override {
        Open(384, 216);
        MakeCamera();
    }
};

TEST_F(DrawUI, CanvasYRunsUpFromTheBottomLeft) {
    auto& canvas = MakeCanvas();
    auto& img = MakeElement(canvas, {0, 0}, {500, 500}).AddComponent<Image>();
    img.color = Color::Rgb(0xFF0000);
    Draw();
    EXPECT_PRED2(Same, At(50, 166), kRed);  // 100 px square at the bottom left
    EXPECT_PRED2(Same, At(50, 50), kBack);
    EXPECT_PRED2(Same, At(150, 166), kBack);
}

TEST_F(DrawUI, ImagesFillStretchKeepAspectAndDarkenWhenHeld) {
    auto& canvas = MakeCanvas();
    struct Case {
        const char* what;
        float fill;
        bool keepAspect;
        Rgb at[4];  // x = 20, 70, 130, 180 across a 200 x 100 px rect
    };
    const Case cases[] = {
        {"stretched", 1, false, {kRed, kRed, kBlue, kBlue}},
        {"half filled", 0.5f, false, {kRed, kRed, kBack, kBack}},
        {"aspect kept", 1, true, {kBack, kRed, kBlue, kBack}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& e = MakeElement(canvas, {0, 0}, {1000, 500});
        auto& img = e.AddComponent<Image>();
        img.sprite = Resources::LoadSprite("T/Half");
        img.fillAmount = c.fill;
        img.preserveAspect = c.keepAspect;
        Draw();
        const int xs[4] = {20, 70, 130, 180};
        for (int i = 0; i < 4; ++i) EXPECT_PRED2(Same, At(xs[i], 166), c.at[i]) << "x " << xs[i];
        e.SetActive(false);
    }
}

TEST_F(DrawUI, AHeldButtonIsDarker) {
    auto& canvas = MakeCanvas();
    auto& e = MakeElement(canvas, {0, 0}, {500, 500});
    e.AddComponent<Image>().color = Color::Rgb(0xC0C0C0);
    e.AddComponent<Button>();
    Draw();
    const Rgb up = At(50, 166);
    backend_->PointerDown({50, 166});
    engine_->RunFrame();
    Draw();
    const Rgb down = At(50, 166);
    EXPECT_LT(down.r, up.r - 20);
    backend_->PointerUp({50, 166});
    engine_->RunFrame();
    Draw();
    EXPECT_PRED2(Same, At(50, 166), up);
}

TEST_F(DrawUI, SliderFillsToItsValue) {
    auto& canvas = MakeCanvas();
    auto& e = MakeElement(canvas, {0, 0}, {1000, 100});
    auto& s = e.AddComponent<Slider>();
    s.fillColor = Color::Rgb(0x00FF00);
    s.SetValueWithoutNotify(0.5f);
    Draw();
    EXPECT_PRED2(Same, At(50, 206), kGreen);
    EXPECT_FALSE(Near(At(150, 206), kGreen));
}

TEST_F(DrawUI, TextAlignsInItsRectAndWrapsToItsWidth) {
    auto& canvas = MakeCanvas();
    auto& e = MakeElement(canvas, {400, 300}, {1000, 300});  // pixels 80..280 across, 96..156 down
    auto& t = e.AddComponent<UIText>();
    t.text = "Forward";
    t.fontSize = 100;  // 20 px
    struct Case {
        TextAnchor align;
        int left, right;  // expected ink edges, within a few pixels (-1: not checked)
    };
    for (auto c : {Case{TextAnchor::Left, 80, -1}, Case{TextAnchor::Right, -1, 280},
                   Case{TextAnchor::Center, -1, -1}}) {
        t.alignment = c.align;
        Draw();
        int x0, y0, x1, y1;
        ASSERT_TRUE(Ink(x0, y0, x1, y1));
        if (c.left >= 0) {
            EXPECT_NEAR(x0, c.left, 4);
        }
        if (c.right >= 0) {
            EXPECT_NEAR(x1, c.right, 4);
        }
        if (c.align == TextAnchor::Center) {
            EXPECT_NEAR((x0 + x1) * 0.5, 180, 3);
        }
        EXPECT_NEAR((y0 + y1) * 0.5, 126, 5) << "centred vertically";
    }
    t.text = "Forward march, soldiers, forward to the river and over the bridge";
    t.alignment = TextAnchor::Center;
    Draw();
    int x0, y0, x1, y1;
    ASSERT_TRUE(Ink(x0, y0, x1, y1));
    EXPECT_GE(x0, 78);
    EXPECT_LE(x1, 282);
    EXPECT_GT(y1 - y0, 40) << "on more than one line";
}

TEST_F(DrawUI, OutlinedTextHasADarkEdge) {
    auto& canvas = MakeCanvas();
    auto& e = MakeElement(canvas, {0, 0}, {1920, 1080});
    e.AddComponent<Image>().color = Color::Rgb(0xFFFFFF);
    auto& label = engine_->CreateObject("Label", &e);
    label.AddComponent<UIRect>().Fill();
    auto& t = label.AddComponent<UIText>();
    t.text = "I";
    t.fontSize = 300;
    t.bold = true;
    t.color = Color::Rgb(0xFFFFFF);
    t.outline = true;
    Draw();
    int x0, y0, x1, y1;
    ASSERT_TRUE(Ink(x0, y0, x1, y1, {255, 255, 255})) << "white on white shows only by its outline";
    EXPECT_LT(x1 - x0, 40);
}

}  // namespace
}  // namespace fm::test

namespace fm::test {
namespace {

// A busy frame: pictures of four kinds overlapping at three depths, turned, mirrored, tinted, a repeating
// band, a line, a world text, and over them UI images and texts, some plain colours.
void BuildBusyFrame(Engine& engine, SceneObject& canvas) {
    const char* pictures[] = {"T/Half", "T/Top", "T/Target", "T/White"};
    for (int i = 0; i < 24; ++i) {
        auto& o = engine.CreateObject(pictures[i % 4]);
        o.SetPosition({-1.5f + (i % 6) * 0.6f, -0.8f + (i / 6) * 0.5f, float(i % 3)});
        o.SetLocalScale({0.5f + 0.05f * (i % 5), 0.45f + 0.04f * (i % 4), 1});
        o.SetLocalEulerAngles({0, i % 5 == 0 ? 180.0f : 0.0f, (i % 7) * 13.0f});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(pictures[i % 4]);
        r.flipX = i % 3 == 1;
        if (i % 4 == 3) r.color = Color{0.2f, 0.6f, 0.9f, 0.7f};
    }
    auto& band = engine.CreateObject("Band");
    band.SetPosition({0, 0.8f, -1});
    auto& b = band.AddComponent<SpriteRenderer>();
    b.SetSprite("T/Target");
    b.size = {3.5f, 0.4f};
    b.material.textureScale = {4, 1};
    b.material.textureOffset = {0.3f, 0};
    auto& lineObj = engine.CreateObject("Line");
    lineObj.SetPosition({0, 0, -2});
    auto& line = lineObj.AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(0, {-1.7f, -0.9f, 0});
    line.SetPosition(1, {0, 0.3f, 0});
    line.SetPosition(2, {1.7f, -0.6f, 0});
    line.startWidth = 0.05f;
    line.endWidth = 0.2f;
    line.startColor = Color::Rgb(0xFFE000);
    line.endColor = Color{1, 0, 0, 0.5f};
    auto& ropeObj = engine.CreateObject("Rope");
    ropeObj.SetPosition({0, 0, 1});
    auto& rope = ropeObj.AddComponent<LineRenderer>();
    rope.SetPositionCount(2);
    rope.SetPosition(0, {-1.7f, 0.5f, 0});
    rope.SetPosition(1, {1.7f, -0.2f, 0});
    rope.startColor = rope.endColor = Color{0.1f, 0.1f, 0.1f, 0.8f};
    auto& damage = engine.CreateObject("Damage");
    damage.SetPosition({0.4f, 0.1f, -3});
    auto& t = damage.AddComponent<WorldText>();
    t.text = "-25";
    t.fontSize = 0.3f;
    t.color = Color::Rgb(0xF04030);
    auto add = [&](Vec2 at, Vec2 size) {
        auto& o = engine.CreateObject("Element", &canvas);
        auto& r = o.AddComponent<UIRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.size = size;
        o.SetLocalPosition({at.x, at.y, 0});
        return &o;
    };
    add({40, 40}, {600, 200})->AddComponent<Image>().color = Color{0.1f, 0.1f, 0.1f, 0.6f};
    auto& icon = add({700, 40}, {400, 300})->AddComponent<Image>();
    icon.sprite = Resources::LoadSprite("T/Target");
    icon.preserveAspect = true;
    auto& caption = add({60, 60}, {560, 160})->AddComponent<UIText>();
    caption.text = "Mission 7";
    caption.fontSize = 90;
    caption.outline = true;
    caption.bold = true;
    auto& bar = add({1200, 60}, {600, 80})->AddComponent<Image>();
    bar.sprite = Resources::LoadSprite("T/Half");
    bar.fillAmount = 0.6f;
}

using DrawPages = DrawUI;

// The batched frame of texture pages is the frame every picture in a texture of its own draws, pixel for
// pixel (up to the rounding of a plain colour drawn over a white texel), in one call instead of dozens.
TEST_F(DrawPages, AFrameFromPagesIsTheFrameOfPicturesOfTheirOwn) {
    BuildBusyFrame(*engine_, MakeCanvas());
    Draw();
    const std::vector<uint32_t> paged = pixels_;
    const sdl::DrawStats pagedStats = painter_->stats();

    sdl::SpriteCache own(renderer_, 64u << 20);
    sdl::TextCache ownTexts(renderer_, fonts_);
    sdl::Painter unpaged(renderer_, own, ownTexts);
    Paint(unpaged, own, ownTexts);
    int firstX, firstY;
    EXPECT_EQ(Differing(paged, pixels_, 2, firstX, firstY), 0) << "first at " << firstX << ", " << firstY;
    EXPECT_EQ(pagedStats.pieces, unpaged.stats().pieces);
    EXPECT_EQ(pagedStats.batches, 1) << "the lines, the plain colours and the texts join the page's batch";
    EXPECT_GT(unpaged.stats().batches, 10);
}

// The black of a scene change over the whole screen: only it is drawn, and the pictures below it are made
// meanwhile, so the first frame the black lets through has every one of them.
TEST_F(DrawPages, UnderAnOpaqueCoverOnlyTheCoverIsDrawnAndWhatLiesBelowIsMadeReady) {
    auto& world = MakeSprite("T/Target", {0, 0, 0});
    auto& canvas = MakeCanvas();
    auto& under = MakeElement(canvas, {100, 100}, {400, 400}).AddComponent<Image>();
    under.sprite = Resources::LoadSprite("T/Half");
    auto& over = engine_->CreateObject("Over");
    over.AddComponent<Canvas>().sortOrder = 1000;
    auto& black = MakeElement(over, {0, 0}, {1920, 1080}).AddComponent<Image>();
    black.color = Color::Black();
    Draw();
    EXPECT_TRUE(painter_->stats().covered);
    EXPECT_EQ(painter_->stats().pieces, 1);
    int x0, y0, x1, y1;
    EXPECT_FALSE(Ink(x0, y0, x1, y1, {0, 0, 0})) << "all black";
    EXPECT_EQ(sprites_->textures(), 0u) << "nothing made while the frame waits";
    sprites_->Upload(10.0);  // what the back end does after each frame, here with time to spare
    EXPECT_EQ(sprites_->textures(), 2u);
    EXPECT_EQ(sprites_->waiting(), 0u);

    black.color.a = 0.5f;  // the fade begins
    Draw();
    EXPECT_FALSE(painter_->stats().covered);
    EXPECT_EQ(sprites_->rasterisedThisFrame(), 0) << "both were ready";
    EXPECT_EQ(painter_->stats().pieces, 3);
    (void)world;
}

// Ahead of a scene's first frame: every picture its objects show or may show, hidden ones and the frames
// of their animations too, at the sizes they are drawn at.
TEST_F(DrawPages, PreparingAsksForHiddenPicturesAndTheFramesOfAnimations) {
    auto& shown = MakeSprite("T/Half", {-0.8f, 0, 0});
    auto& hidden = MakeSprite("T/Top", {0.8f, 0, 0});
    hidden.object().SetActive(false);
    auto& runner = MakeSprite("T/White", {0, 0, 0});
    auto clip = std::make_shared<AnimClip>();
    clip->frames.push_back({"", {{0.0f, "T/White"}, {0.1f, "T/Target"}}});
    auto& anim = runner.object().AddComponent<Animator>();
    anim.states["Run"] = clip;
    auto& canvas = MakeCanvas();
    auto& panel = MakeElement(canvas, {0, 0}, {960, 540});
    panel.AddComponent<Image>().sprite = Resources::LoadSprite("T/Half");
    panel.SetActive(false);

    painter_->Prepare(*engine_, {float(w_), float(h_)});
    EXPECT_EQ(sprites_->waiting(), 5u) << "Half at two sizes, Top, White and Target";
    sprites_->Upload(10.0);
    EXPECT_EQ(sprites_->textures(), 5u);
    hidden.object().SetActive(true);
    panel.SetActive(true);
    runner.SetSprite("T/Target");
    Draw();
    EXPECT_EQ(sprites_->rasterisedThisFrame(), 0);
    EXPECT_EQ(sprites_->textures(), 5u);
    (void)shown;
}

TEST_F(DrawPages, AOneColourPictureIsKeptAtItsOwnSizeHoweverLargeItIsDrawn) {
    auto& canvas = MakeCanvas();
    auto& img = MakeElement(canvas, {0, 0}, {1920, 1080}).AddComponent<Image>();
    img.sprite = Resources::LoadSprite("T/Dot");
    img.color = Color::Rgb(0x40C040);
    Draw();
    EXPECT_EQ(sprites_->bytes(), 8u * 8u * 4u);
    EXPECT_PRED2(Same, At(5, 5), (Rgb{0x40, 0xC0, 0x40}));
    EXPECT_PRED2(Same, At(380, 210), (Rgb{0x40, 0xC0, 0x40}));
}

// Drawn at a new size for half a second, a picture is rasterised at that size, in the background; until
// then the picture it had serves.
TEST_F(DrawPages, APictureSettlesAtTheSizeItStaysAt) {
    auto& r = MakeSprite("T/Target", {0, 0, 0});
    Draw();
    ASSERT_EQ(sprites_->textures(), 1u);
    r.object().SetLocalScale({1.2f, 1.2f, 1});
    int frames = 0;
    while (sprites_->textures() == 1 && frames < 100) {
        Draw();
        EXPECT_EQ(sprites_->rasterisedThisFrame(), 0) << "frame " << frames;
        sprites_->Upload(10.0);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(sprites_->textures(), 2u);
    EXPECT_EQ(sprites_->bytes(), (108u * 108u + 130u * 130u) * 4u) << "both at the sizes drawn";
}

TEST_F(DrawPages, TheCornerNoteDrawsOverEverything) {
    auto& canvas = MakeCanvas();
    MakeElement(canvas, {0, 0}, {1920, 1080}).AddComponent<Image>().color = Color::Rgb(0xE0E0E0);
    Draw();
    EXPECT_PRED2(Same, At(4, 4), (Rgb{0xE0, 0xE0, 0xE0}));
    Draw("60 fps");
    EXPECT_LT(At(2, 2).r, 0xB0) << "a dark box at the top left";
    int x0, y0, x1, y1;
    ASSERT_TRUE(Ink(x0, y0, x1, y1, {0xE0, 0xE0, 0xE0}));
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
    EXPECT_LT(x1, 80);
    EXPECT_LT(y1, 20);
}

}  // namespace
}  // namespace fm::test

namespace fm::test {
namespace {

class DrawCut : public DrawFixture {
  protected:
    void SetUp() override { Open(640, 360); }  // a camera of size 1.8: 100 px per unit
};

// The software renderer takes each rectangle's texels from whole pixels: a part cut from a picture would
// show its edges, so there every picture is drawn whole, as plain drawing code draws it. (On a GPU's
// renderer the cut frame is the whole one: the real-window tests compare them.)
TEST_F(DrawCut, TheSoftwareRendererDrawsEveryPictureWhole) {
    EXPECT_FALSE(painter_->cutting());
    MakeCamera(1.8f);
    BuildBackdropFrame(*engine_, MakeCanvas(), 0.31f);
    Draw();
    const std::vector<uint32_t> first = pixels_;
    EXPECT_EQ(painter_->stats().opaque, 0);
    painter_->Cut(false);
    Draw();
    int firstX, firstY;
    EXPECT_EQ(Differing(first, pixels_, 0, firstX, firstY), 0) << "first at " << firstX << ", " << firstY;
}

// How many times over a frame fills the screen: every piece's pixels inside it, whether clear or not;
// the clear before them not at all; with cutting, what an opaque piece hides not either.
TEST_F(DrawWorld, OverdrawCountsThePixelsEachPieceFillsOnTheScreen) {
    // 200 x 200 pixels, 100 a unit: a white square of one unit is a quarter of the screen.
    struct Case {
        const char* what;
        std::function<void()> build;
        double cut, whole;
    };
    auto square = [this](Vec3 at, float scale = 1, float turn = 0, float alpha = 1) {
        auto& r = MakeSprite("T/White", at);
        r.object().SetLocalScale({scale, scale, 1});
        r.object().SetLocalEulerAngles({0, 0, turn});
        r.color.a = alpha;
    };
    const Case cases[] = {
        {"nothing but the clear", [] {}, 0, 0},
        {"a square in the middle",
         [&] {
             square({0, 0, 0});
         },
         0.25, 0.25},
        {"half of it off the screen",
         [&] {
             square({-1, 0, 0});
         },
         0.125, 0.125},
        {"turned an eighth of the way round",
         [&] {
             square({0, 0, 0}, 1, 45);
         },
         0.25, 0.25},
        {"two clear ones over each other",
         [&] {
             square({0, 0, 1}, 1, 0, 0.5f);
             square({0, 0, 0}, 1, 0, 0.5f);
         },
         0.5, 0.5},
        {"one hidden behind a larger opaque one",
         [&] {
             square({0, 0, 1});
             square({0, 0, 0}, 1.5f);
         },
         0.5625, 0.8125},
        {"a line a fifth of a unit wide",
         [this] {
             auto& l = engine_->CreateObject("Line").AddComponent<LineRenderer>();
             l.SetPositionCount(2);
             l.SetPosition(0, {-0.5f, 0, 0});
             l.SetPosition(1, {0.5f, 0, 0});
             l.startWidth = l.endWidth = 0.2f;
         },
         0.05, 0.05},
        {"a plain opaque colour of the UI over a square",
         [&] {
             square({0, 0, 0});
             const float k = CanvasScreen({200, 200}).scale;  // pixels a canvas unit
             MakeElement(MakeCanvas(), {25 / k, 25 / k}, {150 / k, 150 / k}).AddComponent<Image>().color =
                 Color::Rgb(0x30506A);
         },
         0.5625, 0.8125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MakeCamera();
        c.build();
        for (const bool cut : {true, false}) {
            painter_->Cut(cut);
            Draw();
            EXPECT_NEAR(painter_->stats().overdraw, cut ? c.cut : c.whole, 0.01) << (cut ? "cut" : "whole");
        }
    }
}

}  // namespace
}  // namespace fm::test
