// The shapes of window the layout tests run on, from 4:3 to 19.5:9, with the canvas each gives, and the
// near-equality checks of rectangles and points they share.
#pragma once

#include <gtest/gtest.h>

#include "platform/math.h"
#include "platform/ui.h"

namespace fm {

inline void ExpectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.w, want.w, 0.01f);
    EXPECT_NEAR(r.h, want.h, 0.01f);
}

inline void ExpectVec(Vec3 v, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, want.x, tolerance);
    EXPECT_NEAR(v.y, want.y, tolerance);
    EXPECT_NEAR(v.z, want.z, tolerance);
}

struct Screen {
    const char* label;
    Vec2 pixels;
    Vec2 canvas;  // canvas size in units
};
inline const Screen kScreens[] = {
    {"16:9", {1920, 1080}, {1920, 1080}},
    {"16:9 small", {1280, 720}, {1920, 1080}},
    {"4:3", {1024, 768}, {1920, 1440}},
    {"19.5:9", {2340, 1080}, {2340, 1080}},
    {"19.5:9 big", {2532, 1168.6154f}, {2340, 1080}},
};

}  // namespace fm
