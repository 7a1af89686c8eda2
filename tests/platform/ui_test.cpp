// UI layout on windows of any shape: the canvas, anchors, pivots and scale.
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "screens.h"
#include "world.h"

namespace fm {
namespace {

TEST(UILayout, TheCanvasFitsTheReferenceAndGrowsAlongTheLongerSide) {
    for (const auto& s : kScreens) {
        SCOPED_TRACE(s.label);
        const Vec2 size = Canvas::SizeFor(s.pixels);
        EXPECT_NEAR(size.x, s.canvas.x, 0.05f);
        EXPECT_NEAR(size.y, s.canvas.y, 0.05f);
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
        ASSERT_TRUE(
            CanvasRectOf(make("TopRight", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -20}), r, &found));
        EXPECT_EQ(found, canvas.GetComponent<Canvas>());
        ExpectRect(r, {W - 210, H - 120, 200, 100});
        ASSERT_TRUE(
            CanvasRectOf(make("Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 60}, {0, 0}), r));
        ExpectRect(r, {W / 2 - 150, H / 2 - 30, 300, 60});
        ASSERT_TRUE(CanvasRectOf(make("PivotLow", {0.5f, 0}, {0.5f, 0}, {0, 0}, {100, 50}, {5, 5}), r));
        ExpectRect(r, {W / 2 + 5, 5, 100, 50});
        ASSERT_TRUE(CanvasRectOf(make("Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), r));
        ExpectRect(r, {0, 0, W, H});
        ASSERT_TRUE(CanvasRectOf(make("Inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}), r));
        ExpectRect(r, {20, 20, W - 40, H - 40});
        ASSERT_TRUE(CanvasRectOf(make("BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 0}), r));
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
    panel.SetLocalPosition({100, 0});  // pivot at (1060, 540)
    panel.SetLocalScale({2, 2, 1});
    SceneObject& child = w.engine.CreateObject("Child", &panel);
    auto& cr = child.AddComponent<UIRect>();
    cr.anchorMin = cr.anchorMax = {0, 0};
    cr.size = {50, 50};
    child.SetLocalPosition({100, 0});
    Rect r;
    float scale = 0;
    ASSERT_TRUE(CanvasRectOf(panel, r, nullptr, &scale));
    ExpectRect(r, {1060, 540, 800, 400});
    EXPECT_FLOAT_EQ(scale, 2);
    ASSERT_TRUE(CanvasRectOf(child, r, nullptr, &scale));
    ExpectRect(r, {1060 + 200 - 50, 540 - 50, 100, 100});
    EXPECT_FLOAT_EQ(scale, 2);
    SceneObject& loose = w.engine.CreateObject("Loose");
    loose.AddComponent<UIRect>();
    EXPECT_FALSE(CanvasRectOf(loose, r)) << "not under a canvas";
}

}  // namespace
}  // namespace fm
