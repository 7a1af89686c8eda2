// The missions that ship: each reads back as written (defaults where the file is silent), has its
// region's theme, and the first four are the tutorial and the short battles of plain riflemen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/mission.h"
#include "core/campaign.h"

namespace {

class ShippedMission : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        fm::ClearPlaceables();
        fm::RegisterPlaceableKinds();
    }
};

TEST_P(ShippedMission, ReadsBackAsWritten) {
    const int n = GetParam();
    const fm::MissionLoad m = fm::LoadMission(n);
    ASSERT_TRUE(m.ok()) << m.Text();
    std::ifstream in(std::filesystem::path(FM_ASSET_DIR) / "missions" / fm::MissionFileName(n));
    const nlohmann::json raw = nlohmann::json::parse(in);

    const char* theme = n <= 5 ? "fields" : n <= 12 ? "town" : "snow";
    EXPECT_STREQ(fm::ThemeName(m.mission->theme), theme);
    EXPECT_EQ(m.mission->stopLineX, raw["stopLine"].get<float>());
    EXPECT_EQ(m.mission->groundY, raw.value("ground", -2.5f));
    EXPECT_EQ(m.mission->hero.Number("x"), raw["hero"].value("x", -7.0f));
    ASSERT_EQ(m.mission->enemies.size(), raw["enemies"].size());
    for (size_t i = 0; i < raw["enemies"].size(); ++i) {
        const nlohmann::json& e = raw["enemies"][i];
        const fm::Placement& p = m.mission->enemies[i];
        EXPECT_EQ(p.kind, e["kind"]);
        EXPECT_EQ(p.Number("x"), e["x"].get<float>());
        // Things on the ground stand on the ground line unless the file says otherwise; flyers have a
        // height of their own.
        const fm::FieldSpec& y = *fm::FindPlaceable(p.kind)->Field("y");
        const float defaultY = y.defaultGround ? m.mission->groundY : std::get<float>(*y.defaultValue);
        EXPECT_EQ(p.Number("y"), e.value("y", defaultY));
        if (p.kind != "E_Base") continue;
        EXPECT_EQ(p.Number("hp_level"), e.value("hp_level", 1.0f));
        EXPECT_EQ(p.Number("dam_level"), e.value("dam_level", 1.0f));
        EXPECT_EQ(p.Number("delay"), e.value("delay", 5.0f));
    }
    if (n <= 3) {
        for (const fm::Placement& p : m.mission->enemies) EXPECT_EQ(p.kind, "E_Base");
        EXPECT_LE(m.mission->stopLineX, 100.0f) << "a short battle";
    }
}

INSTANTIATE_TEST_SUITE_P(Campaign, ShippedMission, ::testing::Range(0, kMissionCount));

TEST(ShippedMissions, TheTutorialIsAWalkOfLoneRiflemen) {
    fm::ClearPlaceables();
    fm::RegisterPlaceableKinds();
    const fm::MissionLoad m = fm::LoadMission(0);
    ASSERT_TRUE(m.ok()) << m.Text();
    // Its tables give 10 hit points, no damage and no money; the multipliers stay plain, and the
    // riflemen are spread out so that they come one at a time.
    float last = -1000;
    for (const fm::Placement& p : m.mission->enemies) {
        EXPECT_EQ(p.Number("hp_level"), 1.0f);
        EXPECT_GE(p.Number("x") - last, 6.0f);
        last = p.Number("x");
    }
}

// Every prop stands in some mission the player meets, and no barrier is there without a switch box that
// a knife can put out.
TEST(ShippedMissions, EveryPropIsMetAndEveryBarrierHasItsSwitch) {
    fm::ClearPlaceables();
    fm::RegisterPlaceableKinds();
    std::set<std::string> seen;
    for (int n = 0; n < kMissionCount; ++n) {
        const fm::MissionLoad m = fm::LoadMission(n);
        ASSERT_TRUE(m.ok()) << m.Text();
        std::set<std::string> barriers, switched;
        for (const fm::Placement& p : m.mission->props) {
            seen.insert(p.kind);
            if (p.kind == "Electro") barriers.insert(p.id);
            if (p.kind == "BoxElectro") switched.insert(p.Text("barrier"));
        }
        EXPECT_EQ(barriers, switched) << fm::MissionFileName(n);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Box", "BoxElectro", "Electro"}));
}

// The campaign lays the missions out later; meanwhile every kind of enemy fights somewhere.
TEST(ShippedMissions, EveryKindOfEnemyFightsInSomeMission) {
    fm::ClearPlaceables();
    fm::RegisterPlaceableKinds();
    std::set<std::string> placed;
    for (int n = 0; n < kMissionCount; ++n) {
        const fm::MissionLoad m = fm::LoadMission(n);
        ASSERT_TRUE(m.ok()) << m.Text();
        for (const fm::Placement& p : m.mission->enemies) placed.insert(p.kind);
    }
    for (const std::string& kind : fm::PlaceableNames())
        if (fm::FindPlaceable(kind)->role == fm::PlaceableRole::Enemy)
            EXPECT_TRUE(placed.count(kind)) << kind;
}

}  // namespace
