// A battle of enemy kinds placed from mission entries, each read and built by its registered kind,
// on the real battlefield: the hero at x 0 (or none, so that the test moves the camera itself).
#pragma once

#include <string>
#include <vector>

#include "battle_fixture.h"
#include "content/mission.h"

struct KindsFixture : BattleFixture {
    // `entries`: the JSON objects of mission entries, such as R"({"kind": "En_28", "x": 9})".
    void StartKinds(const std::vector<std::string>& entries, bool withHero = true, int level = 1,
                    float stopLine = 200) {
        fm::ClearPlaceables();
        fm::RegisterPlaceableKinds();
        std::string list;
        for (const std::string& e : entries) list += (list.empty() ? "" : ",") + e;
        const std::string text = R"({"theme": "fields", "stopLine": )" + std::to_string(stopLine) +
                                 R"(, "hero": {"x": -100}, "enemies": [)" + list + "]}";
        const fm::MissionLoad m = fm::ParseMission(text, "test.json");
        ASSERT_TRUE(m.ok()) << m.Text();
        const fm::Mission mission = *m.mission;
        Start(
            [mission, withHero](LevelManager& lm) {
                if (withHero) fm::PlaceHero(lm, {0, 0, 0});
                fm::PlaceContext context{.mission = mission};
                for (const fm::Placement& p : mission.enemies) fm::FindPlaceable(p.kind)->place(p, context);
            },
            {.stopLineX = stopLine}, level);
    }
    // The first enemy of the battle as its kind, or null.
    template <class E = E_Base>
    E* First() {
        auto list = Enemies();
        return list.empty() ? nullptr : dynamic_cast<E*>(list.front());
    }
    // A part of the first enemy by its path.
    fm::SceneObject* PartOf(const E_Base& e, const std::string& path) { return e.object().Find(path); }
    bool ShownPart(const E_Base& e, const std::string& path) {
        fm::SceneObject* o = PartOf(e, path);
        return o && o->activeInHierarchy();
    }
    // Runs frames until the hero's hit points change; the hit, or -1 if none came within `limit`.
    int NextHit(int limit = 600) {
        const int before = hero().cur_hp;
        if (!game.RunUntil([&] { return hero().cur_hp != before; }, limit)) return -1;
        return before - hero().cur_hp;
    }
};
