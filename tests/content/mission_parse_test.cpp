// Mission files: a good file gives the mission with every default filled in; a bad one gives every
// problem in it, each naming the file, the place in it and what is wrong, and no mission.
#include <gtest/gtest.h>

#include "content/mission.h"
#include "kinds_fixture.h"

namespace {

using fm::MissionLoad;
using fm::ParseMission;

// Checks ParseMission from both sides, on texts held in the tests instead of files. Parse gives
// each text the name stage_5.json, which is why the expected problems start with it, and Lines
// turns the problems found into plain strings. Two tests read good missions field by field;
// BadMissions runs through a table of bad ones, each with its exact list of problems. The kinds
// come from the TestKinds fixture, so parsing has to happen inside a test, after SetUp has
// registered them.
MissionLoad Parse(const std::string& text) {
    return ParseMission(text, "stage_5.json", TestKinds::Options());
}

// Keeps the order in which the problems are listed, so comparing the result checks their order and
// number as well as their words.
std::vector<std::string> Lines(const MissionLoad& m) {
    std::vector<std::string> out;
    for (const auto& p : m.problems) out.push_back(p.Text());
    return out;
}

// The smallest whole mission; the cases below change one thing of it.
const std::string kHead = R"("theme": "fields", "stopLine": 40, "hero": {"x": -7})";
std::string WithEnemies(const std::string& enemies, const std::string& extra = "") {
    return "{" + kHead + ", \"enemies\": [" + enemies + "]" + extra + "}";
}

// A sound enemy for rows whose problem lies elsewhere; an empty enemy list would add a problem of
// its own. Its x of 10 lies between the hero at -7 and the end line at 40.
const std::string kEnemy = R"({"kind": "E_Base", "x": 10})";

// `entry` `n` times, as entries of a list.
std::string Many(const std::string& entry, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + entry;
    return out;
}
const std::string kBoss =
    R"({"kind": "Boss", "x": 30, "points": [[30, 1], [32, 2], [28, 1], [31, 2], [29, 1]]})";
const std::string kBarrier = R"({"kind": "Electro", "id": "e", "x": 12})";
const std::string kSwitch = R"({"kind": "BoxElectro", "x": 11, "barrier": "e"})";

// Where an optional key is present its value differs from the default, so a value that was ignored
// cannot pass for one that was read.
TEST_F(TestKinds, AGoodFileGivesTheMissionWithItsDefaults) {
    const MissionLoad m = Parse(R"({
        "theme": "snow", "ground": -3, "stopLine": 55.5,
        "hero": {"x": -6},
        "enemies": [
            {"kind": "E_Base", "x": 8},
            {"kind": "E_Base", "x": 20, "y": -1, "hp_level": 1.5, "dam_level": 0, "delay": 2.5},
            {"kind": "TestBoss", "id": "boss", "x": 50, "y": 2, "points": [[50, 2], [45, 1], [40, 3], [44, 0], [48, 2]]}
        ],
        "props": [
            {"kind": "TestGate", "id": "gate-1", "x": 30},
            {"kind": "TestSwitch", "x": 25, "gate": "gate-1", "picture": "UI/Panel", "maxLife": 100,
             "facing": "left", "lit": true}
        ]
    })");
    // An ASSERT, because a failed parse gives no mission and the reads below must not run without
    // one.
    ASSERT_TRUE(m.ok()) << m.Text();
    // Refers into m, as do the placements taken from it below, so m must outlive them.
    const fm::Mission& mission = *m.mission;
    EXPECT_EQ(mission.file, "stage_5.json");
    EXPECT_EQ(mission.theme, fm::Theme::Snow);
    EXPECT_EQ(mission.groundY, -3.0f);
    EXPECT_EQ(mission.stopLineX, 55.5f);
    // The file names no kind for its hero; the parser fills it in.
    EXPECT_EQ(mission.hero.kind, "Player");
    EXPECT_EQ(mission.hero.Number("x"), -6.0f);
    ASSERT_EQ(mission.enemies.size(), 3u);

    const fm::Placement& plain = mission.enemies[0];
    EXPECT_EQ(plain.kind, "E_Base");
    // The path is the list's name and the index from 0, the same form in which problem messages
    // point at a placement.
    EXPECT_EQ(plain.path, "enemies[0]");
    // The -3 is this file's own ground; a mission that gives none would put the enemy at -2.5.
    EXPECT_EQ(plain.Position(), (fm::Vec2{8, -3})) << "y defaults to the mission's ground line";
    // This enemy gives only its kind and x, so these three values are E_Base's defaults.
    EXPECT_EQ(plain.Number("hp_level"), 1.0f);
    EXPECT_EQ(plain.Number("dam_level"), 1.0f);
    EXPECT_EQ(plain.Number("delay"), 5.0f);

    const fm::Placement& set = mission.enemies[1];
    EXPECT_EQ(set.Position(), (fm::Vec2{20, -1}));
    EXPECT_EQ(set.Number("hp_level"), 1.5f);
    // A given 0 is kept and not mistaken for an absent key, which would read as 1. Damage may be
    // 0, while hp_level and delay must be more than 0.
    EXPECT_EQ(set.Number("dam_level"), 0.0f);
    EXPECT_EQ(set.Number("delay"), 2.5f);

    EXPECT_EQ(mission.enemies[2].id, "boss");
    EXPECT_EQ(mission.enemies[2].Points("points").size(), 5u);
    // Points keep the file's order: index 1 is the second pair, [45, 1].
    EXPECT_EQ(mission.enemies[2].Points("points")[1], (fm::Vec2{45, 1}));

    ASSERT_EQ(mission.props.size(), 2u);
    const fm::Placement& sw = mission.props[1];
    // After parsing, a reference is still the id as text; the object it names is looked up when
    // the mission is placed.
    EXPECT_EQ(sw.Text("gate"), "gate-1");
    EXPECT_EQ(sw.Text("picture"), "UI/Panel");
    EXPECT_EQ(sw.Integer("maxLife"), 100);
    EXPECT_EQ(sw.Text("facing"), "left");
    EXPECT_TRUE(sw.Flag("lit"));
    // The hero, three enemies and two props: 1 + 3 + 2.
    EXPECT_EQ(mission.All().size(), 6u);
}

TEST_F(TestKinds, DefaultsFillEveryOptionalField) {
    // The switch names gate "g" before the gate itself appears, so a reference can be judged only
    // when the whole file has been read. The hero may be empty, since its x has a default, but the
    // key has to be there: without it the mission is refused.
    const MissionLoad m = Parse(R"({"theme": "town", "stopLine": 40, "hero": {},
                                    "enemies": [{"kind": "E_Base", "x": 5}],
                                    "props": [{"kind": "TestSwitch", "x": 3, "gate": "g"}, {"kind": "TestGate", "id": "g", "x": 9}]})");
    ASSERT_TRUE(m.ok()) << m.Text();
    // The default passes down in two steps: with no ground in the file the line is -2.5, and the
    // enemy without a y then takes that line.
    EXPECT_EQ(m.mission->groundY, -2.5f);
    EXPECT_EQ(m.mission->hero.Number("x"), -7.0f);
    EXPECT_EQ(m.mission->enemies[0].Number("y"), -2.5f);
    const fm::Placement& sw = m.mission->props[0];
    // These four defaults are the ones TestKinds registers for TestSwitch, so the two places have
    // to change together.
    EXPECT_EQ(sw.Integer("maxLife"), 50);
    EXPECT_EQ(sw.Text("facing"), "right");
    EXPECT_FALSE(sw.Flag("lit"));
    EXPECT_EQ(sw.Text("picture"), "Demo/Crate");
}

TEST_F(TestKinds, AMissionMayPlaceUpToItsLimits) {
    std::string barriers, switches;
    for (int i = 0; i < 20; ++i) {
        const std::string id = "\"e" + std::to_string(i) + "\"";
        barriers += R"(, {"kind": "Electro", "x": 12, "id": )" + id + "}";
        switches += R"(, {"kind": "BoxElectro", "x": 11, "barrier": )" + id + "}";
    }
    const MissionLoad m = Parse(WithEnemies(
        Many(kEnemy, 200) + ", " + Many(R"({"kind": "En_1", "x": 10})", 150) + ", " + Many(kBoss, 10),
        ", \"props\": [" + barriers.substr(2) + switches + "]"));
    ASSERT_TRUE(m.ok()) << m.Text();
    EXPECT_EQ(m.mission->enemies.size() + m.mission->props.size(), fm::Mission::kMostPlaced);
}

struct Bad {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string text;
    // The complete list in its exact order: one problem too many fails the row just as one too few
    // does.
    std::vector<std::string> problems;
};

// TestKinds already is a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BadMissions : public TestKinds, public ::testing::WithParamInterface<Bad> {};

TEST_P(BadMissions, EveryProblemIsNamedAndNoMissionIsMade) {
    const MissionLoad m = Parse(GetParam().text);
    // No problem counts as a mere warning: even a key given twice, where the message says the
    // first one is used, makes the load fail.
    EXPECT_FALSE(m.ok());
    EXPECT_EQ(Lines(m), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadMissions,
    ::testing::Values(
        Bad{"not_json",
            "{\"theme\": \"fields\",}",
            {"stage_5.json: line 1, column 20: syntax error while parsing object key - unexpected '}'; "
             "expected "
             "string literal"}},
        Bad{"not_an_object", "[]", {"stage_5.json: should be an object, not a list"}},
        Bad{"empty_object",
            "{}",
            {"stage_5.json: theme: missing", "stage_5.json: stopLine: missing", "stage_5.json: hero: missing",
             "stage_5.json: enemies: missing"}},
        Bad{"unknown_kind",
            WithEnemies(kEnemy + R"(, {"kind": "En_99", "x": 12, "hp_level": 3})"),
            {"stage_5.json: enemies[1].kind: unknown kind \"En_99\""}},
        Bad{"kind_missing", WithEnemies(R"({"x": 12})"), {"stage_5.json: enemies[0].kind: missing"}},
        Bad{"kind_in_wrong_list",
            WithEnemies(kEnemy, R"(, "props": [{"kind": "E_Base", "x": 3}])"),
            {"stage_5.json: props[0].kind: \"E_Base\" is an enemy; it belongs in \"enemies\""}},
        Bad{"hero_of_enemy_kind",
            R"({"theme": "fields", "stopLine": 40, "hero": {"kind": "E_Base"}, "enemies": [)" + kEnemy + "]}",
            {"stage_5.json: hero.kind: \"E_Base\" is an enemy; it belongs in \"enemies\""}},
        Bad{"unknown_keys",
            WithEnemies(R"({"kind": "E_Base", "x": 10, "hp_levl": 2})", R"(, "music": 1)"),
            {"stage_5.json: enemies[0].hp_levl: unknown key (E_Base takes kind, id, x, y, hp_level, "
             "dam_level, delay)",
             "stage_5.json: music: unknown key (a mission takes theme, ground, stopLine, hero, enemies and "
             "props)"}},
        Bad{"missing_x",
            WithEnemies(R"({"kind": "E_Base", "hp_level": 2})"),
            {"stage_5.json: enemies[0].x: missing"}},
        Bad{"wrong_types",
            WithEnemies(R"({"kind": "E_Base", "x": "10", "delay": null, "hp_level": [1]})"),
            {"stage_5.json: enemies[0].x: should be a number, not text \"10\"",
             "stage_5.json: enemies[0].hp_level: should be a number, not a list",
             "stage_5.json: enemies[0].delay: should be a number, not null"}},
        Bad{"not_finite",
            WithEnemies(R"({"kind": "E_Base", "x": 10, "hp_level": 1e400})"),
            {"stage_5.json: enemies[0].hp_level: 1e400 is not a finite number"}},
        Bad{"out_of_range",
            WithEnemies(R"({"kind": "E_Base", "x": 10, "delay": 0, "dam_level": -1, "hp_level": 0})"),
            {"stage_5.json: enemies[0].hp_level: 0 is out of range (more than 0 and at most 100)",
             "stage_5.json: enemies[0].dam_level: -1 is out of range (from 0 to 100)",
             "stage_5.json: enemies[0].delay: 0 is out of range (more than 0 and at most 60)"}},
        Bad{"past_the_end_line",
            WithEnemies(kEnemy + R"(, {"kind": "E_Base", "x": 40.5})"),
            {"stage_5.json: enemies[1].x: 40.5 is past the end line (stopLine 40)"}},
        Bad{"behind_the_hero",
            WithEnemies(R"({"kind": "E_Base", "x": -7})"),
            {"stage_5.json: enemies[0].x: -7 is behind the hero's start (hero x -7)"}},
        Bad{"end_line_too_near",
            R"({"theme": "fields", "stopLine": 0.5, "hero": {"x": -6.5}, "enemies": [{"kind": "E_Base", "x": 0}]})",
            {"stage_5.json: stopLine: 0.5 is too near: the end line must lie beyond 0.5 (where the camera "
             "starts, 7 "
             "right of the hero)"}},
        Bad{"no_enemies",
            WithEnemies(""),
            {"stage_5.json: enemies: has 0 entries; it should have at least 1"}},
        Bad{"unknown_theme",
            "{\"theme\": \"desert\", \"stopLine\": 40, \"hero\": {}, \"enemies\": [" + kEnemy + "]}",
            {"stage_5.json: theme: \"desert\" is not one of \"fields\", \"town\" or \"snow\""}},
        Bad{"duplicate_key",
            WithEnemies(R"({"kind": "E_Base", "x": 10, "x": 12})"),
            {"stage_5.json: enemies[0].x: given twice (the first one is used)"}},
        Bad{"duplicate_id",
            WithEnemies(R"({"kind": "E_Base", "id": "a", "x": 10}, {"kind": "E_Base", "id": "a", "x": 11})"),
            {"stage_5.json: enemies[1].id: \"a\" is already the id of enemies[0]"}},
        Bad{"bad_id",
            WithEnemies(R"({"kind": "E_Base", "id": "a b", "x": 10})"),
            {"stage_5.json: enemies[0].id: \"a b\" is not an id (letters, digits, '_' and '-')"}},
        Bad{"missing_picture",
            WithEnemies(
                kEnemy,
                R"(, "props": [{"kind": "TestGate", "id": "g", "x": 1}, {"kind": "TestSwitch", "x": 2, "gate": "g", "picture": "Props/Nothing"}])"),
            {"stage_5.json: props[1].picture: no picture \"Props/Nothing\" (there is no art file "
             "Props/Nothing.svg)"}},
        Bad{"picture_outside_the_art",
            WithEnemies(
                kEnemy,
                R"(, "props": [{"kind": "TestGate", "id": "g", "x": 1}, {"kind": "TestSwitch", "x": 2, "gate": "g", "picture": "../../etc/passwd"}])"),
            {"stage_5.json: props[1].picture: \"../../etc/passwd\" is not a picture's resource path (such as "
             "\"Props/Crate\")"}},
        Bad{"dangling_ref",
            WithEnemies(kEnemy, R"(, "props": [{"kind": "TestSwitch", "x": 2, "gate": "nowhere"}])"),
            {"stage_5.json: props[0].gate: no placement has the id \"nowhere\""}},
        Bad{"ref_of_wrong_kind",
            WithEnemies(R"({"kind": "E_Base", "id": "e", "x": 10})",
                        R"(, "props": [{"kind": "TestSwitch", "x": 2, "gate": "e"}])"),
            {"stage_5.json: props[0].gate: \"e\" is E_Base (enemies[0]); it should be TestGate"}},
        Bad{"text_not_a_choice",
            WithEnemies(
                kEnemy,
                R"(, "props": [{"kind": "TestGate", "id": "g", "x": 1}, {"kind": "TestSwitch", "x": 2, "gate": "g", "facing": "up", "maxLife": 2.5, "lit": "yes"}])"),
            {"stage_5.json: props[1].maxLife: 2.5 should be a whole number",
             "stage_5.json: props[1].facing: \"up\" is not one of \"left\" or \"right\"",
             "stage_5.json: props[1].lit: should be true or false, not text \"yes\""}},
        Bad{"points",
            WithEnemies(
                R"({"kind": "TestBoss", "x": 30, "y": 1, "points": [[1, 2], [3], [4, "5"], [6, 7]]})"),
            {"stage_5.json: enemies[0].points: has 4 entries; it should have at least 5"}},
        Bad{"point_entries",
            WithEnemies(
                R"({"kind": "TestBoss", "x": 30, "y": 1, "points": [[1, 2], [3], [4, "5"], [6, 7], [8, 1e30]]})"),
            {"stage_5.json: enemies[0].points[1]: has 1 entry; it should have 2",
             "stage_5.json: enemies[0].points[2][1]: should be a number, not text \"5\"",
             "stage_5.json: enemies[0].points[4][1]: 1e+30 is out of range (from -100 to 100)"}},
        Bad{"boss_with_four_points",
            WithEnemies(R"({"kind": "Boss", "x": 30, "points": [[30, 1], [32, 2], [28, 1], [31, 2]]})"),
            {"stage_5.json: enemies[0].points: has 4 entries; it should have 5"}},
        Bad{"boss_with_six_points",
            WithEnemies(
                R"({"kind": "Boss", "x": 30, "points": [[30, 1], [32, 2], [28, 1], [31, 2], [29, 1], [3, 3]]})"),
            {"stage_5.json: enemies[0].points: has 6 entries; it should have 5"}},
        Bad{"boss_without_points",
            WithEnemies(R"({"kind": "Boss", "x": 30})"),
            {"stage_5.json: enemies[0].points: missing"}},
        Bad{"snowman_that_would_shoot",
            WithEnemies(R"({"kind": "SnowMan", "x": 30, "delay": 2})"),
            {"stage_5.json: enemies[0].delay: unknown key (SnowMan takes kind, id, x, y, hp_level)"}},
        Bad{"required_y",
            WithEnemies(
                R"({"kind": "TestBoss", "x": 30, "points": [[1, 2], [1, 2], [1, 2], [1, 2], [1, 2]]})"),
            {"stage_5.json: enemies[0].y: missing"}},
        Bad{"box_without_life",
            WithEnemies(kEnemy,
                        R"(, "props": [{"kind": "Box", "x": 5}, {"kind": "Box", "x": 6, "maxLife": 0}])"),
            {"stage_5.json: props[0].maxLife: missing",
             "stage_5.json: props[1].maxLife: 0 is out of range (from 1 to 100000)"}},
        Bad{"switch_box_without_its_barrier",
            WithEnemies(
                R"({"kind": "E_Base", "id": "e", "x": 10})",
                R"(, "props": [{"kind": "BoxElectro", "x": 2, "y": -1, "barrier": "e"}, {"kind": "BoxElectro", "x": 3}])"),
            {"stage_5.json: props[1].barrier: missing",
             "stage_5.json: props[0].barrier: \"e\" is E_Base (enemies[0]); it should be Electro"}},
        Bad{"unknown_template",
            WithEnemies(
                R"({"kind": "TestThrower", "x": 10, "pref": "Rocket"}, {"kind": "TestThrower", "x": 11, "pref": "Grenad"})"),
            {"stage_5.json: enemies[0].pref: \"Rocket\" is not one of \"Grenade\", \"Barrel\" or \"Mine\"",
             "stage_5.json: enemies[1].pref: \"Grenad\" is not one of \"Grenade\", \"Barrel\" or \"Mine\""}},
        Bad{"throwers_with_the_wrong_templates",
            WithEnemies(R"({"kind": "En_32", "x": 10, "rocketPref": "Barrel"},
                           {"kind": "En_14", "x": 11, "knifePref": "Rocket"},
                           {"kind": "En_30", "x": 12, "minePref": "Knife"})"),
            {"stage_5.json: enemies[0].rocketPref: \"Barrel\" is not one of \"Rocket\"",
             "stage_5.json: enemies[1].knifePref: \"Rocket\" is not one of \"Knife\"",
             "stage_5.json: enemies[2].minePref: \"Knife\" is not one of \"Grenade\", \"Barrel\" or "
             "\"Mine\""}},
        // What one mission places is limited, in all and for each kind; a list too long is refused unread.
        Bad{"too_many_enemies",
            WithEnemies(Many(kEnemy, 401)),
            {"stage_5.json: enemies: has 401 entries; it should have at most 400"}},
        Bad{"too_many_props",
            WithEnemies(kEnemy,
                        ", \"props\": [" + Many(R"({"kind": "Box", "x": 5, "maxLife": 9})", 401) + "]"),
            {"stage_5.json: props: has 401 entries; it should have at most 400"}},
        Bad{"too_many_in_all",
            WithEnemies(Many(kEnemy, 200) + ", " + Many(R"({"kind": "En_1", "x": 10})", 160),
                        ", \"props\": [" + Many(R"({"kind": "Box", "x": 5, "maxLife": 9})", 41) + "]"),
            {"stage_5.json: places 401 enemies and props; a mission places at most 400 in all"}},
        Bad{"too_many_of_a_kind",
            WithEnemies(Many(kEnemy, 201) + ", " + Many(kBoss, 12)),
            {"stage_5.json: enemies[200].kind: more \"E_Base\" than a mission places (at most 200)",
             "stage_5.json: enemies[211].kind: more \"Boss\" than a mission places (at most 10)"}},
        Bad{"too_many_switch_boxes",
            WithEnemies(kEnemy, ", \"props\": [" + kBarrier + ", " + Many(kSwitch, 21) + "]"),
            {"stage_5.json: props[21].kind: more \"BoxElectro\" than a mission places (at most 20)"}},
        Bad{"every_problem_at_once",
            R"({"theme": 3, "ground": 9, "stopLine": -1, "hero": {"x": "left"},
                "enemies": [{"kind": "E_Base", "x": 10, "delay": -2}, {"kind": "Nobody"}]})",
            {"stage_5.json: theme: should be text, not a number",
             "stage_5.json: ground: 9 is out of range (from -5 to 2)",
             "stage_5.json: stopLine: -1 is out of range (more than 0 and at most 10000)",
             "stage_5.json: hero.x: should be a number, not text \"left\"",
             "stage_5.json: enemies[0].delay: -2 is out of range (more than 0 and at most 60)",
             "stage_5.json: enemies[1].kind: unknown kind \"Nobody\""}}),
    [](const ::testing::TestParamInfo<Bad>& p) { return std::string(p.param.name); });

}  // namespace
