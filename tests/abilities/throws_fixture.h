// A battle on the real battlefield with the hero standing at x 0 (the camera at 7), the grenade and knife
// buttons of its HUD, and a finger that presses a button and drags to a point of the world.
#pragma once

#include <string>
#include <vector>

#include "abilities/ability_grenade.h"
#include "abilities/btn_knife.h"
#include "abilities_fixture.h"
#include "platform/camera.h"

struct ThrowsFixture : AbilitiesFixture {
    // What the saved progress gives the battle: the upgrade levels of the grenade and the knife (-1: not
    // bought) and their equipment levels.
    struct Kit {
        int grenade = 0, grenades = 0;
        int knife = 0, knives = 3;
    };
    // Mission `level` with `kit`; `place` adds what the test needs beside the hero. He is held at x 0,
    // and the enemies in reach of the camera have woken (they look once a second).
    void StartThrows(Kit kit, std::function<void(LevelManager&)> place = {}, int level = 1) {
        gm().upgradeArr[AbilityGrenade::kSlot] = kit.grenade;
        gm().ammoArr[AbilityGrenade::kAmmoSlot] = kit.grenades;
        gm().upgradeArr[BtnKnife::kSlot] = kit.knife;
        gm().ammoArr[BtnKnife::kAmmoSlot] = kit.knives;
        Start(
            [place](LevelManager& lm) {
                fm::PlaceHero(lm, {0, 0, 0});
                if (place) place(lm);
            },
            {.stopLineX = 200}, level);
        hero().maxSpeed = hero().curSpeed = 0;
        game.Frames(61);
    }
    // A plain enemy whose soles are on the ground at `x`; tough enough to live through a few hits.
    static E_Base& Foe(float x, float hp_level = 10) {
        return fm::PlacePlainEnemy({.at = {x, kFoeY, -4}, .hp_level = hp_level, .dam_level = 0, .delay = 60});
    }
    static constexpr float kFoeY = -1.58f;  // an enemy's centre, his soles on the ground line

    AbilityGrenade& grenades() { return *Script<AbilityGrenade>("AbilityGrenade.InitTrace"); }
    BtnKnife& knives() { return *Script<BtnKnife>("BtnKnife.InitTrace"); }

    fm::Vec2 Screen(fm::Vec2 world) { return fm::Camera::main()->WorldToScreenPoint(world); }
    // The finger goes down on the button and moves to `world`, one frame each.
    void Aim(const std::string& button, fm::Vec2 world) {
        game.backend.PointerDown(ScreenOf(button));
        game.Frames(1);
        game.backend.PointerMove(Screen(world));
        game.Frames(1);
    }
    // ... and lets go there.
    void Release(fm::Vec2 world) {
        game.backend.PointerUp(Screen(world));
        game.Frames(1);
    }
    void Throw(const std::string& button, fm::Vec2 world) {
        Aim(button, world);
        Release(world);
    }

    bool Shown(const std::string& name) {
        fm::SceneObject* o = game.engine.FindByName(name);
        return o && o->activeInHierarchy();
    }
    // Objects of that name in the scene now.
    int Copies(const std::string& name) {
        int n = 0;
        for (fm::SceneObject* o : game.engine.AllObjects())
            if (o->name == name && !o->destroyRequested()) ++n;
        return n;
    }
    // Sounds started so far, music included.
    int SoundsStarted() { return game.backend.silentAudio().plays(); }
};
