// What the upgrade and equipment screens share: the camouflage backdrop, the top bar with the back
// button on the left, the screen's title in the middle and the counter of what is spent there on the
// right.
#pragma once

#include <string>
#include <string_view>

#include "content/ui_build.h"
#include "core/back_key.h"
#include "platform/camera.h"

namespace fm {

struct ShopFrameOptions {
    std::string_view title;   // the key of the screen's name, as the map's button calls it
    std::string counterIcon;  // "UI/IconStar" or "UI/IconCoin"
    std::string counterName;  // the counter label's object name, after the screen's field
};

// The top bar is this tall; the rest of the canvas below it is the screen's.
constexpr float kShopTopBar = 120;

struct ShopFrame {
    SceneObject* canvas = nullptr;
    UIText* counter = nullptr;
};

// The canvas with backdrop, top bar, title and counter; the back button is added by the caller.
ShopFrame BuildShopFrame(const ShopFrameOptions& options);

// The screen's controller on the main camera, as every menu screen has it, with the frame and its back
// button bound to `quit`. Esc and the phone's back key leave too, when no dialog is open over the screen.
template <class Screen>
ShopFrame BuildShopScreen(const std::string& className, const ShopFrameOptions& options, Screen*& screen,
                          void (Screen::*quit)()) {
    SceneObject& camera = Engine::Current().CreateObject(className);
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>().background = palette::kInk;
    screen = &camera.AddComponent<Screen>();
    ShopFrame frame = BuildShopFrame(options);
    Control(*frame.canvas,
            {.name = className + ".Quit",
             .anchor = {0, 1},
             .size = {104, 104},
             .offset = {74, -kShopTopBar * 0.5f},
             .sprite = "UI/BtnBack"},
            *screen, quit);
    TakeBack(*frame.canvas, *screen, quit);
    return frame;
}

}  // namespace fm
