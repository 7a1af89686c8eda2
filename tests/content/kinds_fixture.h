// The game's placeable kinds, and a few test kinds that use every type of field a later kind may need
// (a boss's points, a switch box's barrier, a picture, a choice of texts, a thrower's projectile).
#pragma once

#include <gtest/gtest.h>

#include "content/hazard_rigs.h"
#include "content/mission.h"
#include "platform/engine.h"

// Fills the one table of placeables that parsing and placing a mission read, afresh before each
// test: the game's kinds first, then four test kinds that between them use references, pictures,
// choices, flags, projectiles and points. The test kinds share Place as their factory, and
// TestSwitch adds a link step that runs once the other objects exist. The table outlives a test,
// so SetUp clears it before registering and TearDown leaves just the game's own kinds in it.
struct TestKinds : ::testing::Test {
    static fm::SceneObject& Place(const fm::Placement& p, fm::PlaceContext& c) {
        fm::SceneObject& o = fm::Engine::Current().CreateObject(p.kind, c.parent);
        o.SetPosition(fm::Vec3(p.Position()));
        return o;
    }

    void SetUp() override {
        fm::ClearPlaceables();
        fm::RegisterPlaceableKinds();
        fm::RegisterPlaceable(
            {.kind = "TestGate", .role = fm::PlaceableRole::Prop, .fields = {fm::XField()}, .place = Place});
        fm::FieldSpec gate{.name = "gate", .type = fm::FieldType::Ref, .refKind = "TestGate"};
        fm::FieldSpec picture{
            .name = "picture", .type = fm::FieldType::Picture, .defaultValue = std::string("Demo/Crate")};
        fm::FieldSpec maxLife{
            .name = "maxLife", .type = fm::FieldType::Integer, .range = {1, 100000}, .defaultValue = 50};
        fm::FieldSpec facing{.name = "facing",
                             .type = fm::FieldType::Text,
                             .choices = {"left", "right"},
                             .defaultValue = std::string("right")};
        fm::FieldSpec lit{.name = "lit", .type = fm::FieldType::Flag, .defaultValue = false};
        fm::RegisterPlaceable(
            {.kind = "TestSwitch",
             .role = fm::PlaceableRole::Prop,
             .fields = {fm::XField(), gate, picture, maxLife, facing, lit},
             .place = Place,
             .link = [](const fm::Placement& p, fm::SceneObject& self, fm::PlaceContext& c) {
                 // Linking comes after placing, so a switch may stand before its gate in the file.
                 // The new name shows that the lookup worked: as Place names an object after its
                 // kind, a switch whose gate is a TestGate becomes "switch to TestGate".
                 self.name = "switch to " + c.byId.at(p.Text("gate"))->name;
             }});
        fm::RegisterPlaceable({.kind = "TestThrower",
                               .role = fm::PlaceableRole::Enemy,
                               .fields = {fm::XField(), fm::ProjectileField("pref", fm::Flight::Arc,
                                                                            "Grenade", "what it throws")},
                               .place = Place});
        // Sets only a lower bound on the count: four points are refused, and each coordinate must
        // lie from -100 to 100.
        fm::FieldSpec points{
            .name = "points", .type = fm::FieldType::Points, .range = {-100, 100}, .minCount = 5};
        // The nullopt leaves y without a default, so a TestBoss that gives no y is reported as "y:
        // missing".
        fm::RegisterPlaceable(
            {.kind = "TestBoss",
             .role = fm::PlaceableRole::Enemy,
             .fields = {fm::XField(), fm::NumberField("y", {-20, 20}, std::nullopt, ""), points},
             .place = Place});
    }
    void TearDown() override {
        fm::ClearPlaceables();
        fm::RegisterPlaceableKinds();
    }

    // Pictures: the shipped art.
    static fm::MissionOptions Options() { return {}; }
};
