// Placing a mission: every placement's factory runs once, in the file's order, and references between
// placements are connected once everything stands.
#include <gtest/gtest.h>

#include "content/mission.h"
#include "kinds_fixture.h"
#include "platform/headless/headless_backend.h"

namespace {

TEST_F(TestKinds, PlacesEveryThingOnceAndLinksReferences) {
    const fm::MissionLoad m = fm::ParseMission(R"({
        "theme": "fields", "stopLine": 40, "hero": {"x": -5},
        "enemies": [{"kind": "E_Base", "x": 6}, {"kind": "E_Base", "x": 12, "y": -1}],
        "props": [{"kind": "TestSwitch", "x": 20, "gate": "g"}, {"kind": "TestGate", "id": "g", "x": 30}]
    })",
                                               "stage_1.json");
    ASSERT_TRUE(m.ok()) << m.Text();

    fm::HeadlessBackend backend({1920, 1080}, "en");
    fm::PreferencesStore prefs;
    fm::Engine engine(backend, prefs);
    std::vector<fm::SceneObject*> placed;
    engine.RegisterScene("Field", [&] {
        fm::SceneObject& world = fm::Engine::Current().CreateObject("World");
        fm::PlaceContext context{.mission = *m.mission, .parent = &world};
        placed = fm::PlaceMission(context);
    });
    ASSERT_TRUE(engine.StartIn("Field"));

    ASSERT_EQ(placed.size(), 5u);
    std::vector<std::string> names;
    for (fm::SceneObject* o : placed) names.push_back(o->name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Player", "E_Base", "E_Base", "switch to TestGate", "TestGate"}));
    // The hero walks his own line; an enemy's y is where its soles are, its centre stands above.
    EXPECT_EQ(placed[0]->position(), (fm::Vec3{-5, -1.86f, -5}));
    EXPECT_EQ(placed[1]->position(), (fm::Vec3{6, -2.5f + 0.92f, -4}));
    EXPECT_EQ(placed[2]->position(), (fm::Vec3{12, -1 + 0.92f, -4}));
    for (fm::SceneObject* o : placed) EXPECT_EQ(o->parent(), engine.FindByName("World")) << o->name;
}

}  // namespace
