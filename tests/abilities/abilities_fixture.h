// A battle on the real battlefield and what the ability tests read of its buttons: the script on a
// button, its picture and count, and where it is in the window for a finger to press.
#pragma once

#include <string>

#include "battle_fixture.h"
#include "platform/ui.h"

struct AbilitiesFixture : BattleFixture {
    template <class T>
    T* Script(const std::string& name) {
        fm::SceneObject* o = game.engine.FindByName(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // What a button shows: its picture, and its count (empty while the count and its plate are hidden).
    std::string Picture(const std::string& button) {
        const fm::Image* img = game.engine.FindByName(button)->GetComponent<fm::Image>();
        return img->sprite ? img->sprite->path : "";
    }
    std::string Count(const std::string& button) {
        const fm::SceneObject* label = game.engine.FindByName(button)->Find("numTxt");
        return label->activeInHierarchy() ? label->GetComponent<fm::UIText>()->text : "";
    }
    fm::Vec2 ScreenOf(const std::string& button) {
        fm::Rect r;
        fm::CanvasRectOf(*game.engine.FindByName(button), r);
        return fm::CanvasScreen(game.backend.ScreenSize()).ToScreen(r.Center());
    }
};
