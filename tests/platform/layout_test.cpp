// Where things are: UI layout on windows of any shape, the camera, and transforms through parents.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui.h"
#include "world.h"

namespace fm {
namespace {

// Compares the lower left corner and the size to within a hundredth of a unit, as float results
// rarely land exactly. EXPECT checks do not stop the test, so one call reports each value that is
// off.
void ExpectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.w, want.w, 0.01f);
    EXPECT_NEAR(r.h, want.h, 0.01f);
}

// The default tolerance suits a single conversion. A caller that chains several passes a looser
// one, as the camera round trip does with 1e-3.
void ExpectVec(Vec3 v, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, want.x, tolerance);
    EXPECT_NEAR(v.y, want.y, tolerance);
    EXPECT_NEAR(v.z, want.z, tolerance);
}

// ---- UI layout

struct Screen {
    const char* label;
    Vec2 pixels;
    // The rects expected further down are built from this value and not from Canvas::SizeFor, so
    // they do not lean on the function under test.
    Vec2 canvas;  // canvas size in units
};
// The scale behind these sizes is the smaller of width / 1920 and height / 1080, so the canvas
// never gets smaller than 1920 by 1080. For 1024 by 768 it is min(0.533, 0.711) = 0.533, which
// gives 1920 by 1440: the height grows. For 2340 by 1080 it is min(1.219, 1) = 1, and the width
// grows to 2340.
const Screen kScreens[] = {
    {"16:9", {1920, 1080}, {1920, 1080}},
    {"16:9 small", {1280, 720}, {1920, 1080}},
    {"4:3", {1024, 768}, {1920, 1440}},
    {"19.5:9", {2340, 1080}, {2340, 1080}},
    {"19.5:9 big", {2532, 1168.6154f}, {2340, 1080}},
};

TEST(UILayout, TheCanvasFitsTheReferenceAndGrowsAlongTheLongerSide) {
    for (const auto& s : kScreens) {
        SCOPED_TRACE(s.label);
        const Vec2 size = Canvas::SizeFor(s.pixels);
        EXPECT_NEAR(size.x, s.canvas.x, 0.05f);
        EXPECT_NEAR(size.y, s.canvas.y, 0.05f);
        // Canvas units times the scale must give back window pixels: for 1280 by 720 that is
        // 0.6667 * 1920 = 1280. One scale serves both axes, so the width is enough here.
        EXPECT_NEAR(Canvas::ScaleFor(s.pixels) * size.x, s.pixels.x, 0.05f);
    }
}

TEST(UILayout, AnchorsKeepElementsAtTheirEdgesOnEveryScreen) {
    for (const auto& s : kScreens) {
        SCOPED_TRACE(s.label);
        World w;
        w.backend.SetScreen(s.pixels);
        SceneObject& canvas = w.engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        const float W = s.canvas.x, H = s.canvas.y;
        // Each element goes under the same canvas with its own anchors, and the canvas must be its
        // parent for CanvasRectOf to resolve it. The local position is the offset of the pivot
        // from the anchor point.
        auto make = [&](const char* name, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 size,
                        Vec2 pos) -> SceneObject& {
            SceneObject& o = w.engine.CreateObject(name, &canvas);
            auto& r = o.AddComponent<UIRect>();
            r.anchorMin = aMin;
            r.anchorMax = aMax;
            r.pivot = pivot;
            r.size = size;
            o.SetLocalPosition(pos);
            return o;
        };
        Rect r;
        Canvas* found = nullptr;
        // ASSERT and not EXPECT: r is reused for each element, so after a failed call the
        // comparison would read a stale rect.
        ASSERT_TRUE(
            CanvasRectOf(make("TopRight", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -20}), r, &found));
        EXPECT_EQ(found, canvas.GetComponent<Canvas>());
        // The anchor is the corner (W, H), and y points up. The pivot, here the element's own top
        // right corner, lands at (W - 10, H - 20), and the size is taken off to reach the lower
        // left corner.
        ExpectRect(r, {W - 210, H - 120, 200, 100});
        ASSERT_TRUE(
            CanvasRectOf(make("Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 60}, {0, 0}), r));
        ExpectRect(r, {W / 2 - 150, H / 2 - 30, 300, 60});
        ASSERT_TRUE(CanvasRectOf(make("PivotLow", {0.5f, 0}, {0.5f, 0}, {0, 0}, {100, 50}, {5, 5}), r));
        ExpectRect(r, {W / 2 + 5, 5, 100, 50});
        ASSERT_TRUE(CanvasRectOf(make("Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), r));
        ExpectRect(r, {0, 0, W, H});
        ASSERT_TRUE(CanvasRectOf(make("Inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}), r));
        // With anchors apart, size is added to the span between them: W - 40 wide, and the centred
        // pivot splits the missing 40 into 20 on each side.
        ExpectRect(r, {20, 20, W - 40, H - 40});
        ASSERT_TRUE(CanvasRectOf(make("BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 0}), r));
        // Stretched along x only: the width is W + 0, while on y both anchors are 0, so size.y is
        // the full height.
        ExpectRect(r, {0, 0, W, 120});
    }
}

TEST(UILayout, ScaleActsAboutThePivotAndCarriesToChildren) {
    World w;
    SceneObject& canvas = w.engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& panel = w.engine.CreateObject("Panel", &canvas);
    auto& pr = panel.AddComponent<UIRect>();
    pr.size = {400, 200};
    pr.pivot = {0, 0};
    // The anchors are left at their default, the middle of the canvas: 960 + 100 = 1060 across and
    // 1080 / 2 = 540 up.
    panel.SetLocalPosition({100, 0});  // pivot at (1060, 540)
    panel.SetLocalScale({2, 2, 1});
    SceneObject& child = w.engine.CreateObject("Child", &panel);
    auto& cr = child.AddComponent<UIRect>();
    // Anchored to the panel's lower left corner, which is also the panel's pivot, so the panel's
    // scale does not move the anchor point.
    cr.anchorMin = cr.anchorMax = {0, 0};
    cr.size = {50, 50};
    child.SetLocalPosition({100, 0});
    Rect r;
    float scale = 0;
    ASSERT_TRUE(CanvasRectOf(panel, r, nullptr, &scale));
    ExpectRect(r, {1060, 540, 800, 400});
    EXPECT_FLOAT_EQ(scale, 2);
    ASSERT_TRUE(CanvasRectOf(child, r, nullptr, &scale));
    // The child's offset and size both double. Its pivot lands at 1060 + 100 * 2 = 1260, and its
    // default pivot is its centre, so half of the doubled size, 50, comes off each axis.
    ExpectRect(r, {1060 + 200 - 50, 540 - 50, 100, 100});
    // The scale reported is the product down the chain, here 2 from the panel times the child's
    // own 1.
    EXPECT_FLOAT_EQ(scale, 2);
    SceneObject& loose = w.engine.CreateObject("Loose");
    loose.AddComponent<UIRect>();
    EXPECT_FALSE(CanvasRectOf(loose, r)) << "not under a canvas";
}

// ---- camera

TEST(CameraView, ScreenAndWorldPointsRoundTripWithTheAspectOfTheWindow) {
    for (const auto& s : kScreens) {
        SCOPED_TRACE(s.label);
        World w;
        w.backend.SetScreen(s.pixels);
        SceneObject& o = w.engine.CreateObject("Camera");
        auto& cam = o.AddComponent<Camera>();
        cam.orthographicSize = 5;
        o.SetPosition({3, -2, -10});
        EXPECT_FLOAT_EQ(cam.aspect(), s.pixels.x / s.pixels.y);
        // Screen y runs down from the top while world y runs up, so pixel (0, 0) is the top left:
        // y = -2 + 5 = 3. orthographicSize is half the view's height, and half the width is that
        // times the aspect. The result lies on z = 0, not at the camera's depth of -10.
        ExpectVec(cam.ScreenToWorldPoint({0, 0}), {3 - 5 * cam.aspect(), 3, 0});
        ExpectVec(cam.ScreenToWorldPoint(s.pixels), {3 + 5 * cam.aspect(), -7, 0});
        ExpectVec(cam.ScreenToWorldPoint(s.pixels * 0.5f), {3, -2, 0});
        // The points all have z = 0, as a screen point carries no depth and ScreenToWorldPoint
        // answers on that plane.
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{4.5f, 1.25f, 0}, Vec3{-1, -6, 0}}) {
            const Vec2 px = cam.WorldToScreenPoint(p);
            ExpectVec(cam.ScreenToWorldPoint(px), p, 1e-3f);
        }
        const Ray ray = cam.ScreenPointToRay(s.pixels * 0.5f);
        // Unlike a converted point, the ray starts at the camera's own depth and runs along +z
        // into the scene.
        ExpectVec(ray.origin, {3, -2, -10});
        ExpectVec(ray.direction, {0, 0, 1});
    }
}

TEST(CameraView, MainPrefersTheShownCameraTaggedMainCamera) {
    World w;
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject& first = w.engine.CreateObject("First");
    auto& a = first.AddComponent<Camera>();
    // Without a tagged camera, one that is shown will do. The lookup follows each later change:
    // the tag wins once it appears, and hiding its object brings this camera back.
    EXPECT_EQ(Camera::main(), &a);
    SceneObject& tagged = w.engine.CreateObject("Tagged");
    tagged.tag = "MainCamera";
    auto& b = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &b);
    tagged.SetActive(false);
    EXPECT_EQ(Camera::main(), &a);
    first.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// ---- transforms

TEST(Transforms, WorldValuesGoThroughParentsRotationAndScale) {
    World w;
    SceneObject& root = w.engine.CreateObject("Root");
    root.SetPosition({10, 0, 0});
    root.SetLocalEulerAngles({0, 0, 90});
    root.SetLocalScale({2, 2, 1});
    SceneObject& child = w.engine.CreateObject("Child", &root);
    child.SetLocalPosition({1, 0, 0});
    SceneObject& grandchild = w.engine.CreateObject("Grandchild", &child);
    grandchild.SetLocalPosition({0, 1, 0});
    // Scale first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90 to (0, 2)
    // and moves to (10, 2). The grandchild's (0, 1) becomes (-2, 0) from there, so (8, 2).
    ExpectVec(child.position(), {10, 2, 0});
    ExpectVec(grandchild.position(), {8, 2, 0});
    ExpectVec(grandchild.lossyScale(), {2, 2, 1});
    EXPECT_NEAR(grandchild.eulerAngles().z, 90, 1e-3f);
    grandchild.SetPosition({0, 0, 0});
    ExpectVec(grandchild.position(), {0, 0, 0});
    // The way back undoes those steps in reverse: (0, 0) less the root is (-10, 0), turned by -90
    // it is (0, 10), halved (0, 5), and less the child's (1, 0) it is (-1, 5).
    ExpectVec(grandchild.localPosition(), {-1, 5, 0});
    ExpectVec(root.TransformPoint({1, 1, 0}), {8, 2, 0});

    // A turn of 180 about y mirrors what is under it.
    SceneObject& mirror = w.engine.CreateObject("Mirror");
    mirror.SetLocalEulerAngles({0, 180, 0});
    SceneObject& gun = w.engine.CreateObject("Gun", &mirror);
    gun.SetLocalPosition({1, 0.5f, 0});
    ExpectVec(gun.position(), {-1, 0.5f, 0});
}

TEST(Transforms, SetParentKeepsTheWorldPlaceWhenAsked) {
    World w;
    SceneObject& p = w.engine.CreateObject("P");
    p.SetPosition({5, 5, 0});
    p.SetLocalEulerAngles({0, 0, 30});
    // An uneven scale together with a turn makes local values differ clearly from world ones, so
    // merely copying them across would fail the checks below.
    p.SetLocalScale({2, 0.5f, 1});
    SceneObject& o = w.engine.CreateObject("O");
    o.SetPosition({1, 2, 3});
    o.SetLocalEulerAngles({0, 0, 45});
    o.SetParent(&p);
    ExpectVec(o.position(), {1, 2, 3});
    EXPECT_NEAR(o.eulerAngles().z, 45, 1e-3f);
    EXPECT_EQ(o.parent(), &p);
    o.SetParent(nullptr);
    ExpectVec(o.position(), {1, 2, 3});
    EXPECT_NEAR(o.eulerAngles().z, 45, 1e-3f);
    // The local scale had to change under P to make up for P's own. Back at the top level it must
    // return to 1.
    ExpectVec(o.localScale(), {1, 1, 1});

    SceneObject& q = w.engine.CreateObject("Q");
    q.SetLocalPosition({3, 0, 0});
    q.SetParent(&p, false);
    ExpectVec(q.localPosition(), {3, 0, 0});  // local values stay
    // Q is already under P, so this would close a loop. The call is refused and P stays at the top
    // level.
    p.SetParent(&q);
    EXPECT_EQ(p.parent(), nullptr) << "an object cannot go under its own child";
}

TEST(Transforms, RotateTurnsAboutTheObjectsOwnAxes) {
    World w;
    SceneObject& o = w.engine.CreateObject("O");
    o.Rotate({0, 0, 30});
    o.Rotate({0, 0, 30});
    EXPECT_FLOAT_EQ(o.localEulerAngles().z, 60);
    o.Rotate({0, 0, -90});
    // Angles come back signed: 60 - 90 reads as -30, not 330.
    EXPECT_FLOAT_EQ(o.localEulerAngles().z, -30);
    SceneObject& child = w.engine.CreateObject("Child", &o);
    child.SetLocalPosition({1, 0, 0});
    // 0.5235988 is 30 degrees in radians; a turn of -30 takes (1, 0) to (cos 30, -sin 30).
    ExpectVec(child.position(), {std::cos(0.5235988f), -std::sin(0.5235988f), 0});
    SceneObject& flip = w.engine.CreateObject("Flip");
    flip.SetLocalEulerAngles({0, 0, 90});
    flip.Rotate({0, 180, 0});  // about its own y, which points to world -x
    SceneObject& tip = w.engine.CreateObject("Tip", &flip);
    tip.SetLocalPosition({0, 1, 0});
    // The tip lies on the turning axis, so the second turn leaves it where the first put it. About
    // the world's y it would have ended at +1.
    ExpectVec(tip.position(), {-1, 0, 0});
    SceneObject& side = w.engine.CreateObject("Side", &flip);
    side.SetLocalPosition({1, 0, 0});
    ExpectVec(side.position(), {0, -1, 0});
}

TEST(Transforms, SiblingOrderAndLastSibling) {
    World w;
    SceneObject& p = w.engine.CreateObject("P");
    SceneObject& a = w.engine.CreateObject("A", &p);
    SceneObject& b = w.engine.CreateObject("B", &p);
    SceneObject& c = w.engine.CreateObject("C", &p);
    EXPECT_EQ(b.SiblingIndex(), 1);
    a.SetAsLastSibling();
    EXPECT_EQ(p.children(), (std::vector<SceneObject*>{&b, &c, &a}));
    c.SetSiblingIndex(0);
    EXPECT_EQ(p.children(), (std::vector<SceneObject*>{&c, &b, &a}));
    // An index past the end is clamped to the last place, whereas Child(3) below gives null for
    // one.
    c.SetSiblingIndex(99);
    EXPECT_EQ(p.children(), (std::vector<SceneObject*>{&b, &a, &c}));
    EXPECT_EQ(p.Child(2), &c);
    EXPECT_EQ(p.Child(3), nullptr);
    SceneObject& deep = w.engine.CreateObject("Deep", &a);
    EXPECT_EQ(p.Find("A/Deep"), &deep);
    EXPECT_EQ(p.Find("A/Nope"), nullptr);
    EXPECT_EQ(&deep.Root(), &p);
}

}  // namespace
}  // namespace fm
