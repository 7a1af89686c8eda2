// Presses: which object a pointer going down reaches, buttons, press areas and sliders.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/trigger.h"
#include "platform/ui.h"

namespace fm {
namespace {

// Feeds pointer events to an engine running on the headless backend and checks which object
// answers. PressLog appends its object's name to the list behind Pressed(), and a test compares
// that list with the names it expects; buttons and sliders report through callbacks instead.
// UIWorld builds the canvases, elements and world areas, and turns canvas points into the screen
// points the backend takes. The engine handles pointer events in RunFrame, so their results are
// read after a frame. The list is static and outlives a test, which is why the UIWorld constructor
// and TapResult empty it.
std::vector<std::string>& Pressed() {
    static std::vector<std::string> pressed;
    return pressed;
}

class PressLog : public Script {
  public:
    void OnPress() override { Pressed().push_back(object().name); }
};

// A 1920 x 1080 window: canvas units are pixels with y up.
struct UIWorld {
    HeadlessBackend backend;
    PreferencesStore prefs;
    // Holds references to the two members above, so it has to stay below them: members are built
    // in the order declared and destroyed in reverse.
    Engine engine{backend, prefs};
    UIWorld() { Pressed().clear(); }

    SceneObject& MakeCanvas(const char* name, int sortOrder = 0) {
        SceneObject& c = engine.CreateObject(name);
        c.AddComponent<Canvas>().sortOrder = sortOrder;
        return c;
    }
    // An element centred at a canvas point; it takes presses through a press area.
    SceneObject& Element(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size = {200, 100}) {
        SceneObject& o = engine.CreateObject(name, &parent);
        auto& r = o.AddComponent<UIRect>();
        // With both anchors on the parent's lower left corner, the centre is measured from there
        // and not from the parent's middle: {100, 50} in a 200 x 100 parent is its exact centre.
        r.anchorMin = r.anchorMax = {0, 0};
        r.size = size;
        o.SetLocalPosition(center);
        return o;
    }
    SceneObject& PressTarget(SceneObject& parent, const std::string& name, Vec2 center,
                             Vec2 size = {200, 100}) {
        SceneObject& o = Element(parent, name, center, size);
        o.AddComponent<PressArea>();
        o.AddComponent<PressLog>();
        return o;
    }
    SceneObject& MakeCamera() {
        SceneObject& cam = engine.CreateObject("Camera");
        cam.tag = "MainCamera";
        // Five units up and five down fill the 1080 pixels of height, so one world unit is 108
        // pixels; the world tests below turn world points into canvas points with that number.
        cam.AddComponent<Camera>().orthographicSize = 5;
        cam.SetPosition({0, 0, -10});
        return cam;
    }
    SceneObject& WorldTarget(const std::string& name, Vec3 at) {
        SceneObject& o = engine.CreateObject(name);
        o.SetPosition(at);
        // Reaches one unit to each side of the centre; the overlaps in the world test depend on
        // it.
        o.AddComponent<BoxArea>().size = {2, 2};
        o.AddComponent<PressLog>();
        return o;
    }
    // Pointer events count y from the top of the window, the canvas from the bottom: canvas {500,
    // 500} is screen {500, 580}.
    static Vec2 Screen(Vec2 canvas) { return {canvas.x, 1080 - canvas.y}; }
    // Down and up at canvas points, each in its own frame.
    void Click(Vec2 down, Vec2 up) {
        backend.PointerDown(Screen(down));
        engine.RunFrame();
        // The move gets a frame of its own, so the pointer is already over the second point when
        // the release comes. For a Tap it moves nowhere.
        backend.PointerMove(Screen(up));
        engine.RunFrame();
        backend.PointerUp(Screen(up));
        engine.RunFrame();
    }
    void Tap(Vec2 at) { Click(at, at); }
    std::vector<std::string> TapResult(Vec2 at) {
        Pressed().clear();
        Tap(at);
        // Returned as a copy, so the next tap's Clear does not change a result already taken.
        return Pressed();
    }
};

using Names = std::vector<std::string>;

TEST(Presses, GoToTheTopmostUIElement) {
    UIWorld w;
    SceneObject& low = w.MakeCanvas("Low", 0);
    SceneObject& high = w.MakeCanvas("High", 5);
    SceneObject& lowFront = w.MakeCanvas("LowFront", 0);  // same order as Low, made later: drawn over it
    w.PressTarget(low, "Earlier", {500, 500});
    SceneObject& later = w.PressTarget(low, "Later", {500, 500});
    w.PressTarget(later, "Nested", {100, 50}, {50, 50});  // a child of Later, over its centre
    w.Element(later, "Picture", {30, 50}, {40, 40}).AddComponent<Image>();  // a plain picture on Later
    w.PressTarget(high, "OnHigh", {1000, 500});
    w.PressTarget(low, "UnderHigh", {1000, 500});
    w.PressTarget(lowFront, "OnLowFront", {1500, 500});
    w.PressTarget(low, "UnderLowFront", {1500, 500});

    // Earlier and Later both cover x 400 to 600 and y 450 to 550. This point misses Nested (475 to
    // 525 both ways) and Picture (y 480 to 520), which leaves just those two to choose between.
    EXPECT_EQ(w.TapResult({450, 530}), Names{"Later"}) << "a later sibling is on top";
    // Exactly on the right edge, 500 + 200 / 2: the edge still belongs to the element.
    EXPECT_EQ(w.TapResult({600, 500}), Names{"Later"});
    EXPECT_EQ(w.TapResult({500, 500}), Names{"Nested"}) << "children are on top of their parent";
    // Picture's centre: 30 from Later's left edge at 400. It has nothing that handles a press, so
    // its parent gets it.
    EXPECT_EQ(w.TapResult({430, 500}), Names{"Later"}) << "a picture on a press area hands the press to it";
    // Puts Earlier in front of Later and of everything inside Later, with no change to either
    // rectangle.
    w.engine.FindByName("Earlier")->SetAsLastSibling();
    EXPECT_EQ(w.TapResult({450, 530}), Names{"Earlier"});
    EXPECT_EQ(w.TapResult({1000, 500}), Names{"OnHigh"}) << "a higher sort order is on top";
    // Now below Low's 0. The new order has to count for the very next press, not just when the
    // canvas is made.
    high.GetComponent<Canvas>()->sortOrder = -1;
    EXPECT_EQ(w.TapResult({1000, 500}), Names{"UnderHigh"});
    EXPECT_EQ(w.TapResult({1500, 500}), Names{"OnLowFront"})
        << "equal sort order: the later canvas is on top";
    w.engine.FindByName("Earlier")->SetActive(false);
    // Nested lies under this point too and is not hidden itself; it goes with its parent.
    w.engine.FindByName("Later")->SetActive(false);
    EXPECT_EQ(w.TapResult({500, 500}), Names{}) << "hidden elements take no presses";
}

TEST(Presses, TransparentImagesLetPressesThroughOpaqueOnesBlockThem) {
    UIWorld w;
    SceneObject& canvas = w.MakeCanvas("Canvas");
    w.PressTarget(canvas, "Behind", {960, 540});
    SceneObject& overlay = w.Element(canvas, "Overlay", {960, 540}, {1920, 1080});
    auto& img = overlay.AddComponent<Image>();
    img.color = Color::Black();
    // Neither the overlay nor its canvas handles presses, so the press ends here and no name is
    // logged.
    EXPECT_EQ(w.TapResult({960, 540}), Names{}) << "an opaque image takes the press";
    img.color.a = 0;
    EXPECT_EQ(w.TapResult({960, 540}), Names{"Behind"}) << "a faded-out overlay never blocks";
    // Opaque again, so that the flag on the next line is the one thing that can let the press
    // through.
    img.color.a = 1;
    img.raycastTarget = false;
    EXPECT_EQ(w.TapResult({960, 540}), Names{"Behind"});
}

TEST(Presses, UIIsOverTheWorldAndTheNearestWorldAreaWins) {
    UIWorld w;
    w.MakeCamera();
    SceneObject& canvas = w.MakeCanvas("Canvas");
    SceneObject& panel = w.PressTarget(canvas, "Panel", {960, 540});
    w.WorldTarget("Far", {0, 0, 5});
    // Covers x -0.5 to 1.5, and NearLater covers -1.5 to 0.5. At x 0 both lie under the pointer at
    // the same z, with Far behind them.
    w.WorldTarget("Near", {0.5f, 0, -1});
    w.WorldTarget("NearLater", {-0.5f, 0, -1});
    w.WorldTarget("Elsewhere", {6, 3, 0});
    const Vec2 centre{960, 540};  // world (0, 0)
    EXPECT_EQ(w.TapResult(centre), Names{"Panel"});
    panel.SetActive(false);
    EXPECT_EQ(w.TapResult(centre), Names{"NearLater"}) << "nearest z, then the later area";
    // Past the right edges of NearLater (0.5) and Far (1), but still inside Near (1.5).
    EXPECT_EQ(w.TapResult({960 + 108.0f * 1.2f, 540}), Names{"Near"});  // world x = 1.2
    // Two ways to take an area out of the search, one for each: switching off the component, and
    // hiding its object.
    w.engine.FindByName("Near")->GetComponent<BoxArea>()->enabled = false;
    w.engine.FindByName("NearLater")->SetActive(false);
    EXPECT_EQ(w.TapResult(centre), Names{"Far"});
    // 108 pixels a unit on both axes puts this at world (6, 3), the centre of Elsewhere; it also
    // shows that world y grows upwards as canvas y does.
    EXPECT_EQ(w.TapResult({960 + 108.0f * 6, 540 + 108.0f * 3}), Names{"Elsewhere"});
}

TEST(Presses, PressAreasFireOnTheWayDown) {
    UIWorld w;
    SceneObject& canvas = w.MakeCanvas("Canvas");
    w.PressTarget(canvas, "Area", {960, 540});
    w.backend.PointerDown(UIWorld::Screen({960, 540}));
    w.engine.RunFrame();
    EXPECT_EQ(Pressed(), Names{"Area"});
    // The first press has not been let go, yet the down sent by Click counts as a new one. Its
    // release at {10, 10} is far off the area and adds nothing.
    w.Click({960, 540}, {10, 10});
    EXPECT_EQ(Pressed(), (Names{"Area", "Area"})) << "one call for each press, none on release";
}

struct ButtonCase {
    const char* label;
    Vec2 down, up;
    int clicks;
};

TEST(Presses, AButtonClicksOnlyWhenReleasedOverItselfAfterGoingDownOnIt) {
    // The button spans x 810 to 1110. Its icon, centred 90 from that left edge, spans 870 to 930,
    // so onIcon is over the icon and on is over the bare button.
    const Vec2 on{960, 540}, onIcon{900, 540}, off{100, 100};
    const ButtonCase cases[] = {
        {"down and up on it", on, on, 1},
        {"down on it, up elsewhere", on, off, 0},
        {"down elsewhere, up on it", off, on, 0},
        {"down and up on its icon", onIcon, onIcon, 1},
        {"down on its icon, up on it", onIcon, on, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new world for each case, so no held button or pointer position carries over from the
        // one before.
        UIWorld w;
        SceneObject& canvas = w.MakeCanvas("Canvas");
        SceneObject& b = w.Element(canvas, "ScreenMap.StartLevel", on, {300, 120});
        b.AddComponent<Image>();
        int clicks = 0;
        auto& button = b.AddComponent<Button>();
        button.onClick = [&] { ++clicks; };
        SceneObject& icon = w.Element(b, "Icon", {90, 60}, {60, 60});  // over the left part of the button
        // Drawn over the button and hit first, but it has no handler of its own, so both the press
        // and the release there count as the button's.
        icon.AddComponent<Image>();
        w.backend.PointerDown(UIWorld::Screen(c.down));
        w.engine.RunFrame();
        // Read before the pointer moves away, since the later frames may change it.
        const bool heldAfterDown = button.held();
        w.backend.PointerMove(UIWorld::Screen(c.up));
        w.engine.RunFrame();
        EXPECT_EQ(clicks, 0) << "nothing before the release";
        w.backend.PointerUp(UIWorld::Screen(c.up));
        w.engine.RunFrame();
        EXPECT_EQ(clicks, c.clicks);
        // Comparing x is enough: the two points on the button have x 960 and 900, off has 100.
        EXPECT_EQ(heldAfterDown, c.down.x != off.x);
        EXPECT_FALSE(button.held());
    }
}

TEST(Presses, EveryReleaseIsHandledBeforeTheNextPressInTheSameFrame) {
    // Each frame's pointer events, as letters: a, b down on button A or B; x down off both; A, B, X up
    // over A, over B, off both.
    struct Case {
        const char* label;
        // One string for each frame: in {"a", "Ab"} A goes down in the first, then A's release and
        // B's press arrive together in the second.
        std::vector<std::string> frames;
        const char* clicks;     // in the order they came
        const char* heldAtEnd;  // the button that looks pressed after the last frame
    };
    const Case cases[] = {
        {"two taps on consecutive frames", {"a", "Ab", "B"}, "AB", ""},
        {"two whole taps in one frame", {"aAbB"}, "AB", ""},
        {"a tap in one frame", {"aA"}, "A", ""},
        {"A let go, B pressed and still held", {"a", "Ab"}, "A", "B"},
        {"A let go off it, then B tapped", {"a", "Xb", "B"}, "B", ""},
        {"a tap off both, then a press on A", {"xXa"}, "", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UIWorld w;
        SceneObject& canvas = w.MakeCanvas("Canvas");
        const Vec2 atA{600, 540}, atB{1300, 540}, off{100, 100};
        std::string clicks;
        Button* buttons[2] = {};
        for (int i = 0; i < 2; ++i) {
            SceneObject& o = w.Element(canvas, i ? "B" : "A", i ? atB : atA, {300, 120});
            o.AddComponent<Image>();
            buttons[i] = &o.AddComponent<Button>();
            // The index is captured by value because the loop variable is gone by the time a click
            // comes; the string is shared by both buttons, so it also records their order.
            buttons[i]->onClick = [&clicks, i] { clicks += i ? 'B' : 'A'; };
        }
        for (const std::string& frame : c.frames) {
            for (const char e : frame) {
                const char lower = static_cast<char>(std::tolower(e));
                const Vec2 at = UIWorld::Screen(lower == 'a' ? atA : lower == 'b' ? atB : off);
                if (std::islower(e)) {
                    w.backend.PointerDown(at);
                } else {
                    // Moves to the release point first, as a real pointer would. In "Xb" this
                    // takes the pointer off A before it is let go, so A gets no click.
                    w.backend.PointerMove(at);
                    w.backend.PointerUp(at);
                }
            }
            // Runs after all of the frame's letters have been sent, so the engine meets them
            // together and has to keep their order.
            w.engine.RunFrame();
        }
        EXPECT_EQ(clicks, c.clicks);
        // Names each button still held, so an empty string means neither and "AB" would show both
        // stuck.
        std::string held;
        if (buttons[0]->held()) held += 'A';
        if (buttons[1]->held()) held += 'B';
        EXPECT_EQ(held, c.heldAtEnd);
    }
}

TEST(Presses, AButtonThatIsNotInteractableBlocksButNeverClicks) {
    UIWorld w;
    SceneObject& canvas = w.MakeCanvas("Canvas");
    w.PressTarget(canvas, "Behind", {960, 540});
    SceneObject& b = w.Element(canvas, "Button", {960, 540});
    int clicks = 0;
    // There is no Image on this object: the button itself stops the press from reaching Behind,
    // which has the same place and size.
    auto& button = b.AddComponent<Button>();
    button.onClick = [&] { ++clicks; };
    button.interactable = false;
    EXPECT_EQ(w.TapResult({960, 540}), Names{});
    EXPECT_EQ(clicks, 0);
}

TEST(Presses, ASliderFollowsTheDragAndReportsEachChange) {
    UIWorld w;
    SceneObject& canvas = w.MakeCanvas("Canvas");
    SceneObject& o = w.Element(canvas, "ScreenSettings.Music", {960, 540}, {400, 40});  // x 760 to 1160
    auto& slider = o.AddComponent<Slider>();
    std::vector<float> changes;
    slider.onValueChanged = [&](float v) { changes.push_back(v); };
    auto at = [](float x) { return UIWorld::Screen({x, 540}); };
    w.backend.PointerDown(at(860));
    w.engine.RunFrame();
    // The value is the pointer's share of the width: (860 - 760) / 400 = 0.25, and later (1060 -
    // 760) / 400 = 0.75.
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    w.backend.PointerMove(at(1060));
    w.engine.RunFrame();
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    // Given straight in screen points, unlike the others. It works out as (1900 - 760) / 400 =
    // 2.85, which is cut to 1.
    w.backend.PointerMove({1900, 1000});  // off the slider: it keeps following, clamped
    w.engine.RunFrame();
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    w.engine.RunFrame();  // held still: no change to report
    w.backend.PointerUp({1900, 1000});
    w.engine.RunFrame();
    // The slider's left end: were it still following, the value would drop to 0.
    w.backend.PointerMove(at(760));
    w.engine.RunFrame();
    EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "released: it no longer follows";
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    slider.SetValueWithoutNotify(0.5f);
    slider.SetValue(2.0f);
    // A report of the number passed in, rather than of the value kept, would leave 2 here.
    EXPECT_EQ(changes.back(), 1.0f);
}

}  // namespace
}  // namespace fm
