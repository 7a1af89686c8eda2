#include "core/screen_loader.h"

#include "core/game_manager.h"
#include "platform/ui.h"

void ScreenLoader::OnFirstFrame() {
    GM = GameManager::instance;
    if (!GM) return;  // content without GameManager: nothing to load into
    StartRoutine("load_data", load_data());
}

fm::Routine ScreenLoader::load_data() {
    // Each step runs on resumption after the previous pause; the arrays step 2 fills are made in step 1,
    // and the volumes step 3 applies are loaded in step 2.
    auto show = [this](float v) {
        if (slider) slider->SetValue(v);
    };
    show(0.0f);
    co_await fm::Wait(t);
    GM->Preloader_1();
    show(0.2f);
    co_await fm::Wait(t);
    GM->Preloader_2();
    show(0.4f);
    co_await fm::Wait(t);
    GM->Preloader_3();
    show(0.6f);
    co_await fm::Wait(t);
    GM->Preloader_4();
    show(0.8f);
    co_await fm::Wait(t);
    GM->Preloader_5();
    show(1.0f);
    co_await fm::Wait(t);
    GM->TransitionToScene("Map", 0.5f);
}
