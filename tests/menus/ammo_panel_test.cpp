// The equipment screen: what each row shows on a new game and after purchases, locked rows, the top
// level, prices stored for the map's marker, one purchase per press, and odd loaded levels.
#include "menus/ammo_panel.h"

#include "core/icons.h"
#include "core/palette.h"
#include "core/state_dump.h"
#include "menus/screen_upgrade.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "shops_fixture.h"

namespace {

struct AmmoTest : ShopFixture {
    ScreenUpgrade& screen() { return *Named("ScreenUpgrade").GetComponent<ScreenUpgrade>(); }
    AmmoPanel& row(int ammoid) {
        return *Named("ammPanelArr" + std::to_string(ammoid)).GetComponent<AmmoPanel>();
    }
    static std::string Buy(int ammoid) { return "AmmoPanel.Buy" + std::to_string(ammoid); }
    // A label's text, or "-" when it is hidden.
    static std::string Seen(const fm::Ref<fm::UIText>& label) {
        return label->object().activeInHierarchy() ? label->text : "-";
    }
    std::string Price(int ammoid) {
        return row(ammoid).priceObj->activeInHierarchy() ? row(ammoid).priceNum->text : "-";
    }
};

struct Looks {
    int ammoid;
    const char *icon, *level, *price, *buy, *name, *description;
    int stored;  // pricesArr
};

TEST_F(AmmoTest, ANewGameShowsEveryRow) {
    NewGame(0, 0);
    Open("Ammo");
    EXPECT_EQ(screen().moneyNum->text, "0");
    const Looks rows[] = {
        {0, "Icons/Icon_0_0", "1", "50", "BtnBuy3", "Gun", "Base weapon. Endless ammo.\nDPS: 50", 50},
        {1, "Icons/Icon_7_0", "1", "50", "BtnBuy3", "Health", "HP at the start\nof mission: 600", 50},
        {2, "Icons/Icon_2_0", "4", "350", "BtnBuy3", "Knives", "Throwing weapon.\nDamage: 200 x 4", 350},
        {3, "Icons/Icon_8_0", "-", "-", "BtnBuy3", "-", "Not avaliable", -1},
        {4, "Icons/Icon_8_0", "-", "-", "BtnBuy3", "-", "Not avaliable", -1},
        {5, "Icons/Icon_8_0", "-", "-", "BtnBuy3", "-", "Not avaliable", -1},
    };
    for (const Looks& l : rows) {
        SCOPED_TRACE("row " + std::to_string(l.ammoid));
        AmmoPanel& r = row(l.ammoid);
        EXPECT_EQ(PictureOf(r.icon.get()), l.icon);
        EXPECT_EQ(Seen(r.numTxt), l.level);
        EXPECT_EQ(Price(l.ammoid), l.price);
        EXPECT_EQ(PictureOf(r.btnBuy.get()), l.buy);
        EXPECT_EQ(Seen(r.nameTxt), l.name);
        EXPECT_EQ(Seen(r.descriptionTxt), l.description);
        EXPECT_EQ(gm().pricesArr[l.ammoid], l.stored);
        EXPECT_EQ(r.isAvaliable, l.stored != -1);
        EXPECT_EQ(r.line->localScale().x, l.ammoid == 2 ? 3.0f / 15.0f : 0.0f);
    }
}

struct Texts {
    const char* language;
    int id, L;
    const char *name, *description;
};

class AmmoTexts : public AmmoTest, public ::testing::WithParamInterface<Texts> {};

TEST_P(AmmoTexts, NameTheRowAndWhatItsLevelGives) {
    const Texts& t = GetParam();
    NewGame(0, 0);
    gm().upgradeArr = {3, 2, 1, 3, 2, 0, 0};
    const ::AmmoTexts texts = AmmoTextsFor(gm(), t.id, t.L, t.language);
    EXPECT_EQ(texts.name, t.name);
    EXPECT_EQ(texts.description, t.description);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AmmoTexts,
    ::testing::Values(Texts{"EN", 0, 1, "Gun", "Base weapon. Endless ammo.\nDPS: 60"},
                      Texts{"RU", 0, 19, "Пистолет", "Бесконечные патроны\n Урон за сек: 250"},
                      Texts{"EN", 1, 2, "Machine Gun", "Second weapon.\nDamage: 90 x 30"},
                      Texts{"RU", 1, 0, "Автомат", "Второе оружие.\nУрон: 90 x 10"},
                      Texts{"EN", 2, 3, "Knives", "Throwing weapon.\nDamage: 500 x 4"},
                      Texts{"RU", 2, 0, "Ножи", "Метательное оружие.\nУрон: 500 x 1"},
                      Texts{"EN", 3, 4, "Dogs", "Attacks land enemies.\nDamage: 1000 x 5"},
                      Texts{"RU", 3, 1, "Собаки", "Атакуют наземных врагов.\nУрон: 1000 x 2"},
                      Texts{"EN", 4, 0, "Grenades", "Powerful weapon.\nMulti Damage: 700 x 1"},
                      Texts{"RU", 4, 2, "Гранаты", "Мощьное оружие.\nМножественный урон: 700 x 3"},
                      Texts{"EN", 7, 15, "Health", "HP at the start\nof mission: 10000"},
                      Texts{"RU", 7, 3, "Здоровье", "ХП героя в начале\nкаждой миссии: 1100"},
                      Texts{"EN", 5, 0, "", ""}, Texts{"RU", 6, 0, "", ""}, Texts{"EN", 9, 0, "", ""},
                      Texts{"DE", 0, 0, "", ""}),
    [](const ::testing::TestParamInfo<Texts>& p) {
        return std::string(p.param.language) + "_" + std::to_string(p.param.id) + "_" +
               std::to_string(p.param.L);
    });

struct Purchase {
    const char* name;
    int money, ammoid, L;
    int mgUpgrade;  // upgradeArr[1]
    bool bought;
    const char *level, *price, *buy;  // the row afterwards; "-" when hidden
};

class AmmoPurchases : public AmmoTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(AmmoPurchases, BuyOneLevelForItsPriceOrNothing) {
    const Purchase& p = GetParam();
    NewGame(0, p.money);
    gm().ammoArr[p.ammoid] = p.L;
    gm().upgradeArr[1] = p.mgUpgrade;
    Open("Ammo");
    const int saved = game.prefs.GetInt("total_money", -99);
    const int plays = game.backend.silentAudio().plays();
    const int price = row(p.ammoid).price;
    game.Tap(Buy(p.ammoid));
    EXPECT_EQ(gm().total_money, p.bought ? p.money - price : p.money);
    EXPECT_EQ(gm().ammoArr[p.ammoid], p.bought ? p.L + 1 : p.L);
    EXPECT_EQ(screen().moneyNum->text, std::to_string(gm().total_money));
    EXPECT_EQ(Seen(row(p.ammoid).numTxt), p.level);
    EXPECT_EQ(Price(p.ammoid), p.price);
    EXPECT_EQ(PictureOf(row(p.ammoid).btnBuy.get()), p.buy);
    EXPECT_EQ(game.backend.silentAudio().plays(), plays) << "a purchase is silent";
    EXPECT_EQ(game.prefs.GetInt("total_money", -99), p.bought ? gm().total_money : saved)
        << "a purchase is saved at once";
    if (p.bought) {
        EXPECT_EQ(game.prefs.GetInt("ammoArr" + std::to_string(p.ammoid), -99), p.L + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AmmoPurchases,
    ::testing::Values(Purchase{"PistolFor50", 50, 0, 0, -1, true, "2", "100", "BtnBuy3"},
                      Purchase{"PistolShortOfOne", 49, 0, 0, -1, false, "1", "50", "BtnBuy3"},
                      Purchase{"MoneyToSpare", 1000, 1, 2, -1, true, "4", "350", "BtnBuy0"},
                      Purchase{"LastLevel", 100000, 2, 14, -1, true, "16", "-", "BtnBuy3"},
                      Purchase{"AtTheTop", 100000, 2, 15, -1, false, "16", "-", "BtnBuy3"},
                      Purchase{"Locked", 100000, 3, 0, -1, false, "-", "-", "BtnBuy3"},
                      Purchase{"UnlockedMachineGun", 50, 3, 0, 0, true, "2", "100", "BtnBuy3"}),
    [](const ::testing::TestParamInfo<Purchase>& p) { return std::string(p.param.name); });

TEST_F(AmmoTest, TheTopLevelShowsAFullBarAndStillStoresItsPrice) {
    NewGame(0, 100000);
    gm().ammoArr[2] = 15;
    Open("Ammo");
    EXPECT_EQ(row(2).line->localScale().x, 1.0f);
    EXPECT_FALSE(row(2).priceObj->activeSelf());
    EXPECT_EQ(gm().pricesArr[2], 100) << "the table's entry at level 15";
}

TEST_F(AmmoTest, APurchaseRedrawsEveryRowForWhatIsLeft) {
    NewGame(0, 400);
    Open("Ammo");
    EXPECT_EQ(PictureOf(row(2).btnBuy.get()), "BtnBuy0") << "350 for the knives";
    game.Tap(Buy(0));  // 50
    EXPECT_EQ(PictureOf(row(2).btnBuy.get()), "BtnBuy0");
    game.Tap(Buy(0));  // 100
    EXPECT_EQ(gm().total_money, 250);
    EXPECT_EQ(PictureOf(row(2).btnBuy.get()), "BtnBuy3");
    EXPECT_EQ(PictureOf(row(1).btnBuy.get()), "BtnBuy0") << "health still costs 50";
    EXPECT_EQ(row(0).descriptionTxt->text, "Base weapon. Endless ammo.\nDPS: 70");
    EXPECT_EQ(gm().pricesArr, (std::vector<int>{200, 50, 350, -1, -1, -1}));
}

TEST_F(AmmoTest, ASecondBuyInOneFrameOrWhileLeavingBuysNothing) {
    NewGame(0, 10000);
    Open("Ammo");
    row(0).Buy();
    row(0).Buy();
    EXPECT_EQ(gm().ammoArr[0], 1) << "one level for two presses in one frame";
    game.Frames(1);
    row(0).Buy();
    EXPECT_EQ(gm().ammoArr[0], 2) << "the next frame buys again";
    const int money = gm().total_money;
    const int tweens = fm::Tweens::Running();
    screen().Quit();
    screen().Quit();
    EXPECT_EQ(fm::Tweens::Running(), tweens + 2) << "one transition";
    game.Frames(1);
    row(1).Buy();
    EXPECT_EQ(gm().total_money, money);
    EXPECT_EQ(gm().ammoArr[1], 0);
    EXPECT_EQ(game.prefs.GetInt("ammoArr0", 99), 2) << "saved on leaving";
    EXPECT_EQ(game.prefs.GetInt("total_money", -1), money);
}

TEST_F(AmmoTest, LeavingSavesAndTheMapsMarkerFollowsTheStoredPrices) {
    NewGame(0, 60);
    Reopen();
    EXPECT_TRUE(Shown("indic1")) << "50 for the pistol, stored by the new game";
    game.Tap("ScreenMap.OpenAmmo");
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Ammo"; }, 120));
    WaitForTransition();
    game.Tap(Buy(0));
    Back("Escape");  // as the back button
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Map"; }, 120)) << "never left for the map";
    WaitForTransition();
    EXPECT_FALSE(Shown("indic1")) << "10 left: health costs 50, the pistol now 100";
    EXPECT_EQ(map().numMoneyTxt->text, "10");
    EXPECT_EQ(game.prefs.GetInt("ammoArr0", 99), 1);
    EXPECT_EQ(game.prefs.GetInt("total_money", -1), 10);
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(game.prefs.GetInt("pricesArr" + std::to_string(slot), 99), gm().pricesArr[slot]);
    EXPECT_EQ(gm().pricesArr, (std::vector<int>{100, 50, 350, -1, -1, -1}));
}

TEST_F(AmmoTest, OddLevelsIndexNothingOutOfRangeAndNeverMakeMoneyNegative) {
    NewGame(0, 30);
    gm().ammoArr = {19, 25, -4, 3, 0, 0};
    gm().upgradeArr = {9, 0, -9, 2, 7, 0, 0};
    Open("Ammo");
    EXPECT_EQ(Price(0), "-") << "above the top level: nothing to buy";
    EXPECT_EQ(row(0).line->localScale().x, 1.0f);
    EXPECT_EQ(PictureOf(row(0).icon.get()), UpgradeIcon(0, 3)) << "the picture of the nearest level";
    EXPECT_FALSE(row(2).isAvaliable) << "knives below level 0 count as locked";
    EXPECT_EQ(row(1).descriptionTxt->text, "HP at the start\nof mission: 0");
    for (int ammoid = 0; ammoid < 6; ++ammoid) row(ammoid).Buy();
    EXPECT_EQ(gm().total_money, 30);
    // Money below zero buys nothing, even a free level.
    NewGame(0, -50);
    Open("Ammo");
    row(0).price_index = 0;
    row(0).UpdateData();
    EXPECT_EQ(row(0).price, 0);
    row(0).Buy();
    EXPECT_EQ(gm().total_money, -50);
    EXPECT_EQ(gm().ammoArr[0], 0);
    // A multiplier set wrong never pays the player.
    gm().total_money = 100;
    row(1).price_index = -3;
    row(1).UpdateData();
    EXPECT_EQ(row(1).price, 0);
    // Arrays shorter than the rows: the rows read and change nothing.
    gm().ammoArr = {0};
    gm().pricesArr = {0};
    for (int ammoid = 1; ammoid < 6; ++ammoid) row(ammoid).Buy();
    EXPECT_EQ(gm().ammoArr.size(), 1u);
    EXPECT_EQ(gm().pricesArr.size(), 1u);
}

TEST_F(AmmoTest, EachRowLooksAsItStandsBuyableTooDearAtItsTopOrLocked) {
    NewGame(0, 120);
    gm().ammoArr = {15, 0, 3, 0, 0, 0};  // the pistol at its top level
    Open("Ammo");
    game.Frames(1);
    const nlohmann::json rows = DumpState()["ScreenUpgrade"]["rows"];
    const char* looks[] = {"topLevel", "buyable", "tooDear", "locked", "locked", "locked"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(rows[i]["look"], looks[i]) << rows[i]["object"];
    EXPECT_TRUE(Named("ammPanelArr0").Find("topLevel")->activeInHierarchy()) << "a star where the price was";
    EXPECT_EQ(Named("ammPanelArr2").GetComponent<AmmoPanel>()->priceNum->color, fm::palette::kRed);
    EXPECT_LT(Named("ammPanelArr3").GetComponent<fm::Image>()->color.r, 1.0f) << "a locked card dimmed";
    // The badge says what it counts.
    EXPECT_EQ(Named("ammPanelArr1").Find("numTxt/levelWord")->GetComponent<fm::UIText>()->text, "LEVEL");
}

TEST_F(AmmoTest, TheDogBoughtOnTheUpgradeScreenUnlocksItsRow) {
    NewGame(1, 0);
    Open("Upgrade");
    game.Tap("BtnUpgrade3_0");
    game.Tap("DialogUpgrade.Buy");
    Open("Ammo");
    AmmoPanel& dogs = row(4);
    EXPECT_TRUE(dogs.isAvaliable);
    EXPECT_EQ(PictureOf(dogs.icon.get()), "Icons/Icon_3_0");
    EXPECT_EQ(Seen(dogs.numTxt), "1");
    EXPECT_EQ(Seen(dogs.descriptionTxt), "Attacks land enemies.\nDamage: 200 x 1");
    EXPECT_EQ(gm().pricesArr[4], 50);
}

TEST_F(AmmoTest, TheStateDumpShowsWhatEveryRowShows) {
    NewGame(0, 120);
    Open("Ammo");
    game.Tap(Buy(0));
    const nlohmann::json d = DumpState();
    const nlohmann::json& s = d["ScreenUpgrade"];
    EXPECT_EQ(s["moneyNum"], "70");
    ASSERT_EQ(s["rows"].size(), 6u);
    EXPECT_EQ(s["rows"][0]["numTxt"], "2");
    EXPECT_EQ(s["rows"][0]["priceNum"], "100");
    EXPECT_EQ(s["rows"][0]["btnBuy"], "BtnBuy3");
    EXPECT_EQ(s["rows"][0]["icon"], "Icons/Icon_0_0");
    EXPECT_EQ(s["rows"][3]["isAvaliable"], false);
    EXPECT_TRUE(s["rows"][3]["numTxt"].is_null());
    EXPECT_EQ(s["rows"][3]["descriptionTxt"], "Not avaliable");
    for (int ammoid = 0; ammoid < 6; ++ammoid) EXPECT_TRUE(d["controls"].contains(Buy(ammoid)));
}

}  // namespace
