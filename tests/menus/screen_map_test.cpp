// The mission map: what it offers at each point of the campaign, its two markers, its buttons leaving the
// scene once, and the returns from battle that count towards an advert.
#include <gtest/gtest-spi.h>

#include <vector>

#include "ads/admob.h"
#include "ads/house_advert.h"
#include "core/campaign.h"
#include "menus_fixture.h"
#include "platform/tween.h"

namespace {

using MapTest = MapFixture;

struct Stage {
    int curLevel;
    int won;              // buttons 0 .. won-1 carry their mark
    bool attack, others;  // attack; equipment and upgrade
    const char* en;
    const char* ru;
};

class MapStages : public MapTest, public ::testing::WithParamInterface<Stage> {};

TEST_P(MapStages, OffersWhatThePointOfTheCampaignAllows) {
    const Stage& s = GetParam();
    for (const char* lang : {"EN", "RU"}) {
        gm().curLevel = s.curLevel;
        gm().language = lang;
        Reopen();
        for (int n = 0; n < kMissionCount; ++n) {
            fm::SceneObject* b = game.engine.FindByName("btnsArr" + std::to_string(n));
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->activeInHierarchy());
            EXPECT_EQ(b->Find("label")->activeSelf(), n < s.won) << "button " << n;
        }
        EXPECT_EQ(Shown("ScreenMap.StartLevel"), s.attack);
        EXPECT_EQ(Shown("ScreenMap.OpenAmmo"), s.others);
        EXPECT_EQ(Shown("ScreenMap.OpenUpgrade"), s.others);
        EXPECT_EQ(Shown("helic"), s.curLevel < kMissionCount);
        if (s.curLevel < kMissionCount) {
            const fm::Vec3 at = Named("btnsArr" + std::to_string(s.curLevel)).position();
            EXPECT_EQ(Named("helic").position(), at) << "the helicopter stands on the next mission";
        }
        EXPECT_EQ(map().nameTxt->text, std::string(lang) == "EN" ? s.en : s.ru);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Campaign, MapStages,
    ::testing::Values(Stage{0, 0, true, false, "Mission 0", "Миссия 0"},
                      Stage{5, 5, true, true, "Mission 5", "Миссия 5"},
                      Stage{20, 20, true, true, "Campaign complete!", "Кампания пройдена!"}),
    [](const ::testing::TestParamInfo<Stage>& p) { return "CurLevel" + std::to_string(p.param.curLevel); });

TEST_F(MapTest, AfterTheCampaignTheAttackPlaysTheLastBattleAgain) {
    gm().curLevel = kMissionCount;
    Reopen();
    game.Tap("ScreenMap.StartLevel");
    EXPECT_EQ(gm().sceenName, "Stage_19");
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Stage_19"; }, 200));
    EXPECT_EQ(gm().curLevel, kMissionCount) << "the campaign stays won";
}

TEST_F(MapTest, AnObjectThatIsNotThereFailsTheTestAndNothingCrashes) {
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(Named("NoSuchObject").activeInHierarchy()),
                            "no object NoSuchObject");
}

TEST_F(MapTest, CaptionsFollowTheLanguage) {
    gm().curLevel = 1;
    gm().language = "RU";
    Reopen();
    EXPECT_EQ(map().attackTxt->text, "В атаку");
    EXPECT_EQ(map().equipmentTxt->text, "Снаряжение");
    EXPECT_EQ(map().upgradeTxt->text, "Прокачка");
    // Another code changes nothing: the captions stay as they were.
    map().attackTxt->text = "kept";
    gm().language = "DE";
    map().Translate();
    EXPECT_EQ(map().attackTxt->text, "kept");
    gm().language = "EN";
    map().Translate();
    EXPECT_EQ(map().attackTxt->text, "Attack");
    EXPECT_EQ(map().equipmentTxt->text, "Equipment");
    EXPECT_EQ(map().upgradeTxt->text, "Upgrade");
}

TEST_F(MapTest, TheCountersShowMoneyAndStars) {
    gm().total_money = 70000;
    gm().stars = 12;
    Reopen();
    EXPECT_EQ(map().numMoneyTxt->text, "70000");
    EXPECT_EQ(map().numStarsTxt->text, "12");
}

struct Marker {
    const char* name;
    int money, stars;
    std::vector<int> prices, upgrades;
    bool equipment, upgrade;  // indic1, indic2
};

class MapMarkers : public MapTest, public ::testing::WithParamInterface<Marker> {};

TEST_P(MapMarkers, LightWhatIsAffordable) {
    const Marker& m = GetParam();
    gm().curLevel = 3;  // the two buttons are offered
    gm().total_money = m.money;
    gm().stars = m.stars;
    gm().pricesArr = m.prices;
    gm().upgradeArr = m.upgrades;
    Reopen();
    EXPECT_EQ(Shown("indic1"), m.equipment);
    EXPECT_EQ(Shown("indic2"), m.upgrade);
}

const std::vector<int> kNewPrices{50, -1, -1, -1, -1, -1};
const std::vector<int> kNewUpgrades{0, -1, 0, -1, -1, -1, -1};
const std::vector<int> kOwnedUpgrades{0, 0, 0, 0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Prices, MapMarkers,
    ::testing::Values(Marker{"Money100", 100, 0, kNewPrices, kOwnedUpgrades, true, false},
                      Marker{"Money50", 50, 0, kNewPrices, kOwnedUpgrades, true, false},
                      Marker{"Money49", 49, 0, kNewPrices, kOwnedUpgrades, false, false},
                      Marker{"ZeroPrice", 1000, 0, {0, -1, 0, -1, -1, -1}, kOwnedUpgrades, false, false},
                      Marker{"LastSlot", 300, 0, {900, -1, -1, -1, -1, 300}, kOwnedUpgrades, true, false},
                      Marker{"OneStarAllOwned", 0, 1, kNewPrices, kOwnedUpgrades, false, false},
                      Marker{"OneStarSomeUnbought", 0, 1, kNewPrices, kNewUpgrades, false, true},
                      Marker{"TwoStarsLevel0", 0, 2, kNewPrices, kOwnedUpgrades, false, true},
                      Marker{"AllAtTop", 0, 100, kNewPrices, {3, 3, 3, 3, 3, 3, 3}, false, false},
                      Marker{"FourStarsLevel2", 0, 4, kNewPrices, {3, 3, 2, 3, 3, 3, 3}, false, true},
                      Marker{"ThreeStarsLevel2", 0, 3, kNewPrices, {3, 3, 2, 3, 3, 3, 3}, false, false}),
    [](const ::testing::TestParamInfo<Marker>& p) { return std::string(p.param.name); });

TEST_F(MapTest, AttackStartsTheNextMission) {
    gm().curLevel = 7;
    gm().freeExp = gm().max_enemies = gm().cur_enemies = 9;
    gm().camPosX = 31;
    Reopen();
    const int plays = game.backend.silentAudio().plays();
    game.Tap("ScreenMap.StartLevel");
    EXPECT_TRUE(gm().isFromBattle);
    EXPECT_TRUE(gm().isPlay);
    EXPECT_EQ(gm().freeExp + gm().max_enemies + gm().cur_enemies, 0);
    EXPECT_EQ(gm().camPosX, 0.0f);
    EXPECT_EQ(gm().sceenName, "Stage_7");
    EXPECT_EQ(game.backend.silentAudio().plays(), plays + 1) << "the click";
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Stage_7"; }, 60));
}

// The black image soon takes every press, so a second press must come in at once to reach the map, as
// the bound operations called here do.
TEST_F(MapTest, OnlyTheFirstOfTheThreeButtonsLeavesTheMap) {
    using Op = void (ScreenMap::*)();
    const std::vector<std::pair<Op, Op>> pairs = {{&ScreenMap::StartLevel, &ScreenMap::StartLevel},
                                                  {&ScreenMap::StartLevel, &ScreenMap::OpenAmmo},
                                                  {&ScreenMap::OpenUpgrade, &ScreenMap::StartLevel}};
    const char* first[] = {"Stage_1", "Stage_1", "Upgrade"};
    for (size_t i = 0; i < pairs.size(); ++i) {
        gm().curLevel = 1;
        Reopen();
        WaitForTransition();
        const int tweens = fm::Tweens::Running();
        const int plays = game.backend.silentAudio().plays();
        (map().*pairs[i].first)();
        (map().*pairs[i].second)();
        EXPECT_EQ(fm::Tweens::Running(), tweens + 2) << "one fade in and one fade out, pair " << i;
        EXPECT_EQ(game.backend.silentAudio().plays(), plays + 1) << "one click, pair " << i;
        EXPECT_EQ(gm().sceenName, first[i]);
        ASSERT_TRUE(game.RunUntil([&] { return game.scene() == first[i]; }, 60)) << "pair " << i;
        WaitForTransition();
        EXPECT_EQ(game.scene(), first[i]);
    }
}

TEST_F(MapTest, EveryThirdReturnFromBattleShowsTheLoadedAdvert) {
    ASSERT_NE(Admob::instance, nullptr) << "the driver is made in Loader";
    EXPECT_EQ(Admob::instance->numAd, 3) << "start-up counts for nothing";
    for (int i = 0; i < 2; ++i) {
        // The equipment and upgrade screens lead back without counting.
        Reopen();
        EXPECT_EQ(Admob::instance->numAd, 3);
    }
    for (int back = 1; back <= 6; ++back) {
        ReturnFromBattle();
        EXPECT_FALSE(gm().isFromBattle) << "the map clears the flag";
        EXPECT_EQ(ads->shows, back / 3) << "return " << back;
        if (back % 3 == 0) static_cast<FakeAdverts::Ad*>(ads->latest)->Close();
    }
    EXPECT_EQ(Admob::instance->numAd, 3);
}

TEST_F(MapTest, WithNoAdvertLoadedEveryLaterReturnAsksAgainAndTheGameGoesOn) {
    ads->network = false;
    Admob::instance->RequestInterstitial();  // the one loaded at start-up is gone
    const size_t made = ads->created.size();
    ReturnFromBattle();
    ReturnFromBattle();
    EXPECT_EQ(ads->created.size(), made);
    for (int i = 1; i <= 3; ++i) {
        ReturnFromBattle();
        EXPECT_EQ(ads->created.size(), made + i) << "a fresh request on each return";
    }
    EXPECT_EQ(ads->shows, 0);
    gm().curLevel = 2;
    Reopen();
    game.Tap("ScreenMap.StartLevel");
    EXPECT_TRUE(game.RunUntil([&] { return game.scene() == "Stage_2"; }, 60));
}

// The game's own advert, end to end: it covers the map until the player closes it.
TEST(MapHouseAdvert, CoversTheMapUntilClosed) {
    fm::SetAdverts(MakeAdvertService(false));  // loads in 2 s, before the map is reached
    fm::PreferencesStore store;
    Game game(store);
    game.StartToMap();
    for (int i = 0; i < 3; ++i) {
        game.gm().isFromBattle = true;
        game.engine.LoadScene("Map");
        game.Frames(2);
    }
    EXPECT_EQ(fm::Adverts().advertsShown(), 1);
    ASSERT_NE(game.engine.FindShown(fm::HouseAdverts::kRootName), nullptr);
    const int curLevel = game.gm().curLevel;
    game.Tap("ScreenMap.StartLevel");
    EXPECT_EQ(game.gm().sceenName, "Map") << "the advert takes the press";
    game.Tap(fm::HouseAdverts::kCloseName);
    EXPECT_EQ(game.engine.FindByName(fm::HouseAdverts::kRootName), nullptr);
    game.Tap("ScreenMap.StartLevel");
    EXPECT_EQ(game.gm().sceenName, "Stage_" + std::to_string(curLevel));
    fm::SetAdverts(nullptr);
}

}  // namespace
