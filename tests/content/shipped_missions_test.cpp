// The missions that ship: each reads back as written (defaults where the file is silent) and has its
// region's theme; together they are one campaign, in which every mission brings something new, every
// kind, projectile and hazard is met, and the gunship waits at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/hazard_rigs.h"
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

TEST(ShippedMissions, EveryKindOfEnemyFightsInSomeMission) {
    fm::ClearPlaceables();
    fm::RegisterPlaceableKinds();
    std::set<std::string> placed;
    for (int n = 0; n < kMissionCount; ++n) {
        const fm::MissionLoad m = fm::LoadMission(n);
        ASSERT_TRUE(m.ok()) << m.Text();
        for (const fm::Placement& p : m.mission->enemies) placed.insert(p.kind);
    }
    for (const std::string& kind : fm::PlaceableNames()) {
        if (fm::FindPlaceable(kind)->role == fm::PlaceableRole::Enemy) {
            EXPECT_TRUE(placed.count(kind)) << kind;
        }
    }
}

class Campaign : public ::testing::Test {
  protected:
    void SetUp() override {
        fm::ClearPlaceables();
        fm::RegisterPlaceableKinds();
        for (int n = 0; n < kMissionCount; ++n) {
            fm::MissionLoad m = fm::LoadMission(n);
            ASSERT_TRUE(m.ok()) << m.Text();
            missions.push_back(std::move(*m.mission));
        }
    }
    // What a mission puts on the field: its kinds of enemies and props.
    static std::set<std::string> Kinds(const fm::Mission& m) {
        std::set<std::string> kinds;
        for (const fm::Placement& p : m.enemies) kinds.insert(p.kind);
        for (const fm::Placement& p : m.props) kinds.insert(p.kind);
        return kinds;
    }
    std::vector<fm::Mission> missions;
};

// After the tutorial no mission is only a rerun of an earlier one: each brings a kind or a prop not met
// before, or puts together what no earlier mission had together.
TEST_F(Campaign, EveryMissionBringsSomethingNew) {
    for (size_t n = 1; n < missions.size(); ++n) {
        const std::set<std::string> kinds = Kinds(missions[n]);
        for (size_t earlier = 0; earlier < n; ++earlier) {
            const std::set<std::string> before = Kinds(missions[earlier]);
            const bool within = std::includes(before.begin(), before.end(), kinds.begin(), kinds.end());
            EXPECT_FALSE(within) << missions[n].file << " holds nothing " << missions[earlier].file
                                 << " had not";
        }
    }
}

// Every projectile a thrower can throw flies in some mission (a thrower's field names it, or its default
// does).
TEST_F(Campaign, EveryProjectileIsThrownSomewhere) {
    std::set<std::string> names, thrown;
    for (const fm::ProjectileTemplate& t : fm::ProjectileTemplates()) names.insert(t.name);
    for (const fm::Mission& m : missions)
        for (const fm::Placement& p : m.enemies)
            for (const auto& [field, value] : p.values)
                if (const auto* text = std::get_if<std::string>(&value); text && names.count(*text)) {
                    thrown.insert(*text);
                }
    EXPECT_EQ(thrown, names);
}

// The snow's own enemies stay in the snow, and the gunship comes once: last, beyond every other enemy of
// the last mission.
TEST_F(Campaign, TheSnowKeepsItsOwnAndTheGunshipComesLast) {
    for (const fm::Mission& m : missions)
        for (const fm::Placement& p : m.enemies) {
            if (p.kind == "En9" || p.kind == "SnowMan") {
                EXPECT_EQ(m.theme, fm::Theme::Snow) << m.file << " " << p.path << " " << p.kind;
            }
            if (p.kind == "Boss") {
                EXPECT_EQ(m.file, missions.back().file) << p.path;
            }
        }
    const std::vector<fm::Placement>& last = missions.back().enemies;
    const auto boss =
        std::find_if(last.begin(), last.end(), [](const fm::Placement& p) { return p.kind == "Boss"; });
    ASSERT_NE(boss, last.end());
    for (const fm::Placement& p : last)
        EXPECT_LE(p.Number("x"), boss->Number("x")) << p.path << " " << p.kind;
}

// Houses and cars stand apart: no two fronts or vehicles overlap on the street.
TEST_F(Campaign, HousesAndCarsNeverOverlap) {
    const std::map<std::string, float> halfWidth = {{"En_14", 1.2f}, {"En_28", 1.2f},
                                                    {"En_30", 1.3f}, {"Enemy4_window", 1.3f},
                                                    {"En_16", 1.8f}, {"En_31", 1.7f}};
    for (const fm::Mission& m : missions)
        for (size_t i = 0; i < m.enemies.size(); ++i)
            for (size_t j = i + 1; j < m.enemies.size(); ++j) {
                const fm::Placement &a = m.enemies[i], &b = m.enemies[j];
                if (!halfWidth.count(a.kind) || !halfWidth.count(b.kind)) continue;
                EXPECT_GE(std::abs(a.Number("x") - b.Number("x")),
                          halfWidth.at(a.kind) + halfWidth.at(b.kind))
                    << m.file << " " << a.path << " " << a.kind << " and " << b.path << " " << b.kind;
            }
}

}  // namespace
