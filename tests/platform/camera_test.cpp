// The camera: screen and world points on windows of any shape, and which camera is the main one.
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui.h"
#include "screens.h"
#include "world.h"

namespace fm {
namespace {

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
        ExpectVec(cam.ScreenToWorldPoint({0, 0}), {3 - 5 * cam.aspect(), 3, 0});
        ExpectVec(cam.ScreenToWorldPoint(s.pixels), {3 + 5 * cam.aspect(), -7, 0});
        ExpectVec(cam.ScreenToWorldPoint(s.pixels * 0.5f), {3, -2, 0});
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{4.5f, 1.25f, 0}, Vec3{-1, -6, 0}}) {
            const Vec2 px = cam.WorldToScreenPoint(p);
            ExpectVec(cam.ScreenToWorldPoint(px), p, 1e-3f);
        }
        const Ray ray = cam.ScreenPointToRay(s.pixels * 0.5f);
        ExpectVec(ray.origin, {3, -2, -10});
        ExpectVec(ray.direction, {0, 0, 1});
    }
}

TEST(CameraView, MainPrefersTheShownCameraTaggedMainCamera) {
    World w;
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject& first = w.engine.CreateObject("First");
    auto& a = first.AddComponent<Camera>();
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

}  // namespace
}  // namespace fm
