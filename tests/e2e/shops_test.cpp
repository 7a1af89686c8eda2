// The shops and a battle in a real window: a saved progress with one star and a little money, an upgrade
// and an equipment level bought with real clicks through the X server, saved, and the map's counters and
// markers following on the way back; then the next mission, in which a grenade thrown with a real drag
// from its button kills an enemy and the button's count goes down. The game dumps its state ten times a
// second; the test reads where each control and enemy is from there and what the screens show.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "xvfb.h"

namespace fm::test {
namespace {

using nlohmann::json;

class ShopsInAWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& d = VirtualDisplay::Get();
        if (!d.ok()) GTEST_SKIP() << d.problem();
        if (!Installed("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/deps installs it)";
        display_ = d.name();
    }

    // The newest whole dump: the game rewrites it ten times a second, and one caught half-written is read
    // again a moment later.
    json State() const {
        for (int tries = 0; tries < 100; ++tries) {
            std::ifstream in(dir_.path / "state.json");
            std::stringstream text;
            text << in.rdbuf();
            json j = json::parse(text.str(), nullptr, false);
            if (!j.is_discarded()) return j;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return json::object();
    }
    bool WaitFor(const std::function<bool(const json&)>& done, double seconds) const {
        return WaitUntil(
            [&] {
                const json s = State();
                return !s.empty() && done(s);
            },
            seconds);
    }
    // Clicks the named control where the game last drew it, as often as it takes for `done` to hold (a
    // click is lost while a scene transition's black image covers the window).
    void ClickUntil(const std::string& name, const std::function<bool(const json&)>& done) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const json s = State();
            if (!s.empty() && done(s)) return;
            if (s.contains("controls") && s["controls"].contains(name)) {
                const json& at = s["controls"][name];
                bool ok = false;
                RunTool({"xdotool", "mousemove", "--window", window_, std::to_string(at[0].get<int>()),
                         std::to_string(at[1].get<int>()), "click", "1"},
                        {"DISPLAY=" + display_}, 60, &ok);
                ASSERT_TRUE(ok) << "xdotool failed";
            }
            if (WaitFor(done, 3)) return;
        }
        FAIL() << "clicking " << name << " never had its effect; last state:\n" << State().dump(2);
    }

    // Presses the mouse at `from`, moves it to `to` in a few steps and lets go there, as a finger drags.
    void Drag(const json& from, const json& to) {
        const auto at = [](const json& p, int i) { return std::to_string(p[i].get<int>()); };
        std::vector<std::string> argv = {"xdotool",   "mousemove", "--window", window_, at(from, 0),
                                         at(from, 1), "mousedown", "1",        "sleep", "0.1"};
        const int x0 = from[0].get<int>(), y0 = from[1].get<int>(), x1 = to[0].get<int>(),
                  y1 = to[1].get<int>();
        for (int i = 1; i <= 4; ++i) {
            for (const std::string& a :
                 {std::string("mousemove"), std::string("--window"), window_,
                  std::to_string(x0 + (x1 - x0) * i / 4), std::to_string(y0 + (y1 - y0) * i / 4),
                  std::string("sleep"), std::string("0.05")})
                argv.push_back(a);
        }
        for (const char* a : {"sleep", "0.1", "mouseup", "1"}) argv.push_back(a);
        bool ok = false;
        RunTool(argv, {"DISPLAY=" + display_}, 60, &ok);
        ASSERT_TRUE(ok) << "xdotool failed";
    }

    std::string display_, window_;
    TempDir dir_;
};

// Mission 13 next: the test's own battlefield, three harmless plain soldiers a few steps apart, whose 600
// hit points take the pistol twelve shots and the level-2 grenade one (the campaign's own mission 13 is
// laid out and balanced for the whole game, not for this test).
json Progress() {
    json p = {{"numSave", 5},      {"soundVolume", 0.5}, {"musVolume", 0.5}, {"curLevel", 13},
              {"total_money", 60}, {"stars", 1},         {"herLevel", 2},    {"herExp", 0}};
    const int upgrades[] = {0, -1, 0, 0, 2, 0, 0};  // only the machine gun is still to buy
    const int ammo[] = {0, 0, 3, 0, 0, 0};
    const int prices[] = {50, 50, 350, -1, 50, 50};
    for (int slot = 0; slot < 7; ++slot) p["upgradeArr" + std::to_string(slot)] = upgrades[slot];
    for (int slot = 0; slot < 6; ++slot) {
        p["ammoArr" + std::to_string(slot)] = ammo[slot];
        p["pricesArr" + std::to_string(slot)] = prices[slot];
    }
    return p;
}

TEST_F(ShopsInAWindow, BoughtWithRealClicksAndSavedThenAGrenadeDraggedInTheNextBattleKills) {
    const auto prefs = dir_.path / "prefs.json";
    std::ofstream(prefs) << Progress().dump(2);
    // Ten dumps a second for three minutes at most; the test ends the game before.
    std::string script;
    for (int i = 0; i < 1800; ++i) script += "wait 0.1\ndump " + (dir_.path / "state.json").string() + "\n";
    std::ofstream(dir_.path / "script.txt") << script;
    const std::filesystem::path assets = dir_.path / "assets";
    std::filesystem::copy(FM_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::ofstream(assets / "missions" / "stage_13.json")
        << R"({"theme": "snow", "stopLine": 120, "hero": {"x": -7}, "enemies": [
              {"kind": "E_Base", "x": 14, "dam_level": 0}, {"kind": "E_Base", "x": 18, "dam_level": 0},
              {"kind": "E_Base", "x": 22, "dam_level": 0}]})";
    Process game({FM_GAME_BINARY, "--window", "960x540", "--prefs", prefs.string(), "--no-ads", "--lang",
                  "en", "--script", (dir_.path / "script.txt").string(), "--assets", assets.string()},
                 {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"}, dir_.path);
    bool ok = false;
    window_ = RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Forward March$"},
                      {"DISPLAY=" + display_}, 120, &ok);
    ASSERT_TRUE(ok) << "no window appeared\n" << game.Err();
    window_ = window_.substr(0, window_.find('\n'));

    const auto scene = [](const char* name) { return [name](const json& s) { return s["scene"] == name; }; };
    // The map has made its opening steps once its counters show the saved progress.
    const auto mapShows = [](const char* money, const char* stars) {
        return [money, stars](const json& st) {
            return st["scene"] == "Map" && st.contains("ScreenMap") &&
                   st["ScreenMap"]["numMoneyTxt"] == money && st["ScreenMap"]["numStarsTxt"] == stars;
        };
    };
    ASSERT_TRUE(WaitFor(mapShows("60", "1"), 120)) << game.Err();
    EXPECT_EQ(State()["ScreenMap"]["indic1"], true) << "50 buys the pistol's next level";
    EXPECT_EQ(State()["ScreenMap"]["indic2"], true) << "one star buys the machine gun's first level";

    // The upgrade: the machine gun's first level for the one star.
    ClickUntil("ScreenMap.OpenUpgrade", scene("Upgrade"));
    ClickUntil("BtnUpgrade1_0", [](const json& s) { return s["ScreenShop"]["dialog"]["isOpen"] == true; });
    EXPECT_EQ(State()["ScreenShop"]["dialog"]["buy"], "BtnBuy1");
    ClickUntil("DialogUpgrade.Buy", [](const json& s) { return s["upgradeArr"][1] == 0; });
    json s = State();
    EXPECT_EQ(s["stars"], 0);
    EXPECT_EQ(s["ScreenShop"]["starsNum"], "0");
    EXPECT_EQ(s["ScreenShop"]["buttons"]["BtnUpgrade1_0"]["picture"], "Icons/Icon_1_0");
    EXPECT_EQ(s["ScreenShop"]["dialog"]["isOpen"], false);
    ClickUntil("ScreenShop.Quit", scene("Map"));

    // The equipment: the machine gun's row is open now; its second level for 50 of the 60.
    ClickUntil("ScreenMap.OpenAmmo", scene("Ammo"));
    // The rows are filled in the screen's first frame, with the money counter.
    ASSERT_TRUE(WaitFor(
        [](const json& st) {
            return st.contains("ScreenUpgrade") && st["ScreenUpgrade"]["moneyNum"] == "60";
        },
        30))
        << State().dump(2);
    s = State();
    const json& row = s["ScreenUpgrade"]["rows"][3];
    EXPECT_EQ(row["isAvaliable"], true);
    EXPECT_EQ(row["numTxt"], "1");
    EXPECT_EQ(row["descriptionTxt"], "Second weapon.\nDamage: 50 x 10");
    EXPECT_EQ(row["btnBuy"], "BtnBuy0");
    ClickUntil("AmmoPanel.Buy3", [](const json& st) { return st["ammoArr"][3] == 1; });
    s = State();
    EXPECT_EQ(s["total_money"], 10);
    EXPECT_EQ(s["ScreenUpgrade"]["moneyNum"], "10");
    EXPECT_EQ(s["ScreenUpgrade"]["rows"][3]["descriptionTxt"], "Second weapon.\nDamage: 50 x 20");
    ClickUntil("ScreenUpgrade.Quit", scene("Map"));

    // Back on the map: the counters show what is left and neither marker has anything to offer.
    ASSERT_TRUE(WaitFor(mapShows("10", "0"), 30)) << State().dump(2);
    s = State();
    EXPECT_EQ(s["ScreenMap"]["indic1"], false);
    EXPECT_EQ(s["ScreenMap"]["indic2"], false);

    // The battle: one grenade (equipment level 0), thrown by a drag from its button onto a plain soldier
    // who is awake and in the window once the hero has stopped, but not the enemy nearest to the hero,
    // whom he fires at. The grenade's 700 takes the soldier's 600 at once, long before the pistol could.
    ClickUntil("ScreenMap.StartLevel", scene("Stage_13"));
    const auto soldier = [](const json& st) -> json {
        if (!st.contains("enemies") || !st.contains("hero")) return nullptr;
        const double hero = st["hero"]["posX"].get<double>();
        const json* nearest = nullptr;
        for (const json& e : st["enemies"])
            if (e["active"] == true && (!nearest || std::abs(e["x"].get<double>() - hero) <
                                                        std::abs((*nearest)["x"].get<double>() - hero)))
                nearest = &e;
        for (const json& e : st["enemies"])
            if (&e != nearest && e["kind"] == "E_Base" && e["active"] == true &&
                e["screen"][0].get<int>() > 0 && e["screen"][0].get<int>() < 960)
                return e;
        return nullptr;
    };
    // The hero's x in the dump before (a later frame's): he has stopped when it stays.
    double lastX = -1000, lastTime = -1;
    const auto standing = [&soldier, &lastX, &lastTime](const json& st) {
        if (st["scene"] != "Stage_13" || !st.contains("hero")) return false;
        const double x = st["hero"]["posX"].get<double>(), time = st["time"].get<double>();
        if (time == lastTime) return false;  // the same dump again
        const bool still = x == lastX;
        lastX = x;
        lastTime = time;
        return still && !soldier(st).is_null() && st["controls"].contains("AbilityGrenade.InitTrace");
    };
    ASSERT_TRUE(WaitFor(standing, 60)) << "mission 13 has no plain soldier behind the first enemy\n"
                                       << State().dump(2);
    s = State();
    ASSERT_EQ(s["abilities"]["AbilityGrenade"], 1) << s.dump(2);
    const json foe = soldier(s);
    ASSERT_FALSE(foe.is_null()) << s.dump(2);
    ASSERT_GT(foe["hp"].get<int>(), 300) << "the pistol alone would need seconds more";
    const int killed = s["cur_enemies"].get<int>(), earned = s["cur_money"].get<int>();
    Drag(s["controls"]["AbilityGrenade.InitTrace"], foe["screen"]);
    const double foeX = foe["x"].get<double>();
    ASSERT_TRUE(WaitFor(
        [foeX, killed](const json& st) {
            if (st["abilities"]["AbilityGrenade"] != 0 || st["cur_enemies"] != killed + 1) return false;
            for (const json& e : st["enemies"])
                if (e["x"].get<double>() == foeX) return false;
            return true;
        },
        3))
        << "the grenade did not kill the soldier\n"
        << State().dump(2);
    EXPECT_EQ(State()["cur_money"], earned + 13) << "the kill pays the mission's reward";

    game.Signal(SIGTERM);  // like closing the window
    ASSERT_EQ(game.Wait(60), 0) << game.Err();
    std::ifstream saved(prefs);
    const json p = json::parse(saved, nullptr, false);
    ASSERT_FALSE(p.is_discarded());
    EXPECT_EQ(p["upgradeArr1"], 0);
    EXPECT_EQ(p["ammoArr3"], 1);
    EXPECT_EQ(p["pricesArr3"], 100);
    EXPECT_EQ(p["stars"], 0);
    EXPECT_EQ(p["total_money"], 10);
}

}  // namespace
}  // namespace fm::test
