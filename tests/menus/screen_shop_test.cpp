// The upgrade screen: what each button shows, the dialog's texts and its buy button, the purchase rules
// in stars, presses ignored while the dialog is open or the scene is being left, and the map's marker
// after leaving.
#include "menus/screen_shop.h"

#include <cstdlib>

#include "core/icons.h"
#include "core/palette.h"
#include "core/state_dump.h"
#include "menus/btn_upgrade.h"
#include "menus/dialog_upgrade.h"
#include "platform/tween.h"
#include "shops_fixture.h"

namespace {

struct UpgradeTest : ShopFixture {
    ScreenShop& shop() { return *Named("ScreenShop").GetComponent<ScreenShop>(); }
    DialogUpgrade& dialog() { return *shop().dialog; }
    static std::string Name(int id, int level) {
        return "BtnUpgrade" + std::to_string(id) + "_" + std::to_string(level);
    }
    BtnUpgrade& button(int id, int level) { return *Named(Name(id, level)).GetComponent<BtnUpgrade>(); }
    std::string buyPicture() {
        return dialog().btnBuyOb->activeSelf() ? PictureOf(dialog().btnBuy.get()) : "";
    }
};

TEST_F(UpgradeTest, ANewGameShowsThePistolAndKnifeOwnedAndEveryOtherLevelGreyWithItsPrice) {
    NewGame(0, 0);
    Open("Upgrade");
    EXPECT_EQ(shop().starsNum->text, "0");
    EXPECT_FALSE(Shown("dialog"));
    for (int id = 0; id < 7; ++id)
        for (int level = 0; level < 4; ++level) {
            SCOPED_TRACE(Name(id, level));
            const bool owned = level == 0 && (id == 0 || id == 2);
            BtnUpgrade& b = button(id, level);
            EXPECT_EQ(PictureOf(b.img.get()), owned ? UpgradeIcon(id, level) : GreyIcon(id, level));
            EXPECT_NE(b.img->sprite, nullptr) << "the picture exists";
            EXPECT_EQ(b.star->activeSelf(), !owned);
            EXPECT_EQ(b.num->activeSelf(), !owned);
            EXPECT_EQ(b.priceNum->text, std::to_string(level + 1));
        }
}

TEST_F(UpgradeTest, EachColumnIsNamedAndAnOwnedLevelsDialogSaysSo) {
    NewGame(3, 0);
    for (const char* lang : {"EN", "RU"}) {
        gm().language = lang;
        Open("Upgrade");
        game.Frames(1);
        const bool en = std::string(lang) == "EN";
        const char* gun = en ? "Gun" : "Пистолет";
        const char* heavy = en ? "Heavy armor" : "Тяжёлая броня";
        EXPECT_EQ(Named("Column0").Find("columnName")->GetComponent<fm::UIText>()->text, gun);
        EXPECT_EQ(Named("Column6").Find("columnName")->GetComponent<fm::UIText>()->text, heavy);
        game.Tap(Name(0, 0));  // the pistol's first level, owned from the start
        ASSERT_TRUE(Shown("dialog"));
        EXPECT_FALSE(dialog().btnBuyOb->activeSelf());
        EXPECT_TRUE(dialog().ownedTxt->object().activeSelf());
        EXPECT_EQ(dialog().ownedTxt->text, en ? "Owned" : "Куплено");
        game.Tap("DialogUpgrade.Close");
        game.Tap(Name(0, 1));  // the next level: a buy button, no word
        EXPECT_TRUE(dialog().btnBuyOb->activeSelf());
        EXPECT_FALSE(dialog().ownedTxt->object().activeSelf());
        game.Tap("DialogUpgrade.Close");
    }
}

TEST_F(UpgradeTest, EachLevelLooksAsItStandsOwnedBuyableTooDearOrLockedAndFollowsAPurchase) {
    NewGame(3, 0);
    gm().upgradeArr = {0, 0, 1, -1, 2, -1, -1};
    Open("Upgrade");
    game.Frames(1);
    struct Expect {
        int id, level;
        const char* look;
    };
    const Expect cases[] = {{0, 0, "owned"},   {0, 1, "buyable"}, {0, 2, "locked"},  {2, 1, "owned"},
                            {2, 2, "buyable"}, {4, 3, "tooDear"}, {3, 0, "buyable"}, {3, 1, "locked"}};
    const nlohmann::json buttons = DumpState()["ScreenShop"]["buttons"];
    for (const Expect& c : cases) {
        SCOPED_TRACE(Name(c.id, c.level));
        EXPECT_EQ(buttons[Name(c.id, c.level)]["look"], c.look);
        const std::string look = c.look;
        fm::SceneObject& b = Named(Name(c.id, c.level));
        EXPECT_EQ(b.Find("owned")->activeSelf(), look == "owned") << "the tick";
        EXPECT_EQ(b.parent()->Find("ready" + std::to_string(c.level))->activeSelf(), look == "buyable")
            << "the glow";
        if (look == "tooDear") {
            EXPECT_EQ(button(c.id, c.level).priceNum->color, fm::palette::kRedLight);
        }
        if (look == "locked") {
            EXPECT_LT(button(c.id, c.level).img->color.r, 1.0f) << "dimmed";
        }
    }
    // Buying the dog's first level takes a star: its next level is now the one in reach.
    game.Tap(Name(3, 0));
    game.Tap("DialogUpgrade.Buy");
    game.Frames(1);
    const nlohmann::json after = DumpState()["ScreenShop"]["buttons"];
    EXPECT_EQ(after[Name(3, 0)]["look"], "owned");
    EXPECT_EQ(after[Name(3, 1)]["look"], "buyable");
    EXPECT_EQ(after[Name(4, 3)]["look"], "tooDear");
}

struct Offer {
    const char* name;
    int slotValue, stars, id, level;
    const char* buy;  // the buy button's picture, "" when it is hidden
};

class UpgradeOffers : public UpgradeTest, public ::testing::WithParamInterface<Offer> {};

TEST_P(UpgradeOffers, TheDialogOffersOnlyTheSlotsNextLevel) {
    const Offer& o = GetParam();
    NewGame(o.stars, 0);
    gm().upgradeArr[o.id] = o.slotValue;
    Open("Upgrade");
    game.Tap(Name(o.id, o.level));
    ASSERT_TRUE(Shown("dialog"));
    EXPECT_TRUE(dialog().isOpen);
    EXPECT_EQ(buyPicture(), o.buy);
    EXPECT_EQ(dialog().priceNum->text, std::to_string(o.level + 1)) << "the price shows either way";
    EXPECT_EQ(PictureOf(dialog().icon.get()), UpgradeIcon(o.id, o.level)) << "always the plain icon";
    EXPECT_FALSE(dialog().nameTxt->text.empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, UpgradeOffers,
                         ::testing::Values(Offer{"NextWithoutStars", -1, 0, 1, 0, "BtnBuy2"},
                                           Offer{"NextWithStars", -1, 1, 1, 0, "BtnBuy1"},
                                           Offer{"TwoAbove", -1, 10, 1, 1, ""},
                                           Offer{"Owned", 0, 10, 0, 0, ""},
                                           Offer{"OwnedBelowTheSlot", 2, 10, 4, 1, ""},
                                           Offer{"TopLevelShort", 2, 3, 6, 3, "BtnBuy2"},
                                           Offer{"TopLevelExact", 2, 4, 6, 3, "BtnBuy1"}),
                         [](const ::testing::TestParamInfo<Offer>& p) { return std::string(p.param.name); });

struct Purchase {
    const char* name;
    int slotValue, stars, id, level;
    bool bought;
    int starsAfter;
};

class UpgradePurchases : public UpgradeTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(UpgradePurchases, BuyTheNextLevelForItsStarsOrNothing) {
    const Purchase& p = GetParam();
    NewGame(p.stars, 0);
    gm().upgradeArr[p.id] = p.slotValue;
    Open("Upgrade");
    const std::string key = "upgradeArr" + std::to_string(p.id);
    const int saved = game.prefs.GetInt(key, 99);
    const int plays = game.backend.silentAudio().plays();
    game.Tap(Name(p.id, p.level));
    game.Tap("DialogUpgrade.Buy");
    EXPECT_EQ(gm().stars, p.starsAfter);
    EXPECT_EQ(gm().upgradeArr[p.id], p.bought ? p.level : p.slotValue);
    EXPECT_EQ(shop().starsNum->text, std::to_string(p.starsAfter));
    EXPECT_EQ(dialog().isOpen, !p.bought) << "a purchase closes the dialog; a refusal leaves it open";
    EXPECT_EQ(Shown("dialog"), !p.bought);
    BtnUpgrade& b = button(p.id, p.level);
    EXPECT_EQ(PictureOf(b.img.get()), p.bought ? UpgradeIcon(p.id, p.level) : GreyIcon(p.id, p.level));
    EXPECT_EQ(b.num->activeSelf(), !p.bought);
    EXPECT_EQ(b.star->activeSelf(), !p.bought);
    EXPECT_EQ(game.backend.silentAudio().plays(), plays + 1) << "only opening the dialog clicks";
    EXPECT_EQ(game.prefs.GetInt(key, 99), p.bought ? p.level : saved) << "a purchase is saved at once";
    if (p.bought) {
        EXPECT_EQ(game.prefs.GetInt("stars", 99), p.starsAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Stars, UpgradePurchases,
                         ::testing::Values(Purchase{"NoStars", -1, 0, 1, 0, false, 0},
                                           Purchase{"OneStar", -1, 1, 1, 0, true, 0},
                                           Purchase{"SpareStars", -1, 5, 3, 0, true, 4},
                                           Purchase{"ExactlyFour", 2, 4, 6, 3, true, 0},
                                           Purchase{"OneShort", 2, 3, 6, 3, false, 3}),
                         [](const ::testing::TestParamInfo<Purchase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(UpgradeTest, ThreeStarsBuyTheFirstTwoLevelsOfLightArmour) {
    NewGame(3, 0);
    Open("Upgrade");
    game.Tap(Name(5, 0));
    game.Tap("DialogUpgrade.Buy");
    EXPECT_EQ(gm().stars, 2);
    game.Tap(Name(5, 1));
    EXPECT_EQ(buyPicture(), "BtnBuy1") << "two stars pay for the second level";
    game.Tap("DialogUpgrade.Buy");
    EXPECT_EQ(gm().stars, 0);
    EXPECT_EQ(gm().upgradeArr[5], 1);
    game.Tap(Name(5, 2));
    EXPECT_EQ(buyPicture(), "BtnBuy2");
}

TEST_F(UpgradeTest, ButtonsIgnorePressesWhileTheDialogIsOpen) {
    NewGame(5, 0);
    Open("Upgrade");
    game.Tap(Name(1, 0));
    const std::string name = dialog().nameTxt->text;
    button(3, 2).Press();  // the dimmer keeps taps off the buttons; the button itself refuses too
    game.Tap(Name(3, 2));
    EXPECT_EQ(dialog().nameTxt->text, name);
    EXPECT_EQ(dialog()._level, 0);
    game.Tap("DialogUpgrade.Close");
    EXPECT_FALSE(Shown("dialog"));
    EXPECT_EQ(gm().stars, 5) << "closing buys nothing";
    game.Tap(Name(3, 2));
    EXPECT_EQ(dialog()._level, 2);
    EXPECT_TRUE(dialog().isOpen);
}

struct Texts {
    const char* language;
    int id, level;
    const char* name;
    const char* description;
};

class UpgradeTexts : public UpgradeTest, public ::testing::WithParamInterface<Texts> {};

TEST_P(UpgradeTexts, NameTheLevelAndItsValue) {
    const Texts& t = GetParam();
    NewGame(0, 0);
    Open("Upgrade");
    gm().language = t.language;
    dialog().Open(t.id, t.level, "9", {});
    EXPECT_EQ(dialog().nameTxt->text, t.name);
    EXPECT_EQ(dialog().descriptionTxt->text, t.description);
    EXPECT_EQ(dialog().priceNum->text, "9");
}

INSTANTIATE_TEST_SUITE_P(
    Slots, UpgradeTexts,
    ::testing::Values(Texts{"EN", 0, 0, "Gun 1 level", "Rate of fire:\n60 shots per minute"},
                      Texts{"RU", 0, 3, "Пистолет 4 уровень", "Скорострельность:\n120выстрелов в минуту "},
                      Texts{"EN", 1, 2, "Machine Gun 3 level", "Damage: 90"},
                      Texts{"RU", 1, 0, "Автомат 1 уровень", "Урон: 50"},
                      Texts{"RU", 2, 1, "Нож 2 уровень", "Урон: 500"},
                      Texts{"EN", 2, 3, "Knife 4 level", "Damage: 1000"},
                      Texts{"EN", 3, 3, "Dog 4 level", "Damage: 1000"},
                      Texts{"RU", 3, 1, "Собака 2 уровень", "Урон: 500"},
                      Texts{"RU", 4, 0, "Граната 1 уровень", "Урон: 300"},
                      Texts{"EN", 4, 1, "Grenade 2 level", "Damage: 500"},
                      Texts{"EN", 5, 2, "Light Armor 3 level", "Firearm protection: 30%"},
                      Texts{"RU", 5, 0, "Легкая Броня 1 уровень", "Защита от огнестрелного\nоружия:10%"},
                      Texts{"EN", 6, 3, "Heavy Armor 4 level", "Explosion protection: 40%"},
                      Texts{"RU", 6, 1, "Тяжелая Броня 2 уровень", "Защита от взрывного\nоружия:20%"},
                      Texts{"DE", 0, 0, "", ""}, Texts{"EN", 7, 0, "", ""}, Texts{"RU", -1, 0, "", ""}),
    [](const ::testing::TestParamInfo<Texts>& p) {
        return std::string(p.param.language) + "_" + (p.param.id < 0 ? "m" : "") +
               std::to_string(std::abs(p.param.id)) + "_" + std::to_string(p.param.level);
    });

TEST_F(UpgradeTest, ASecondBuyInOneFrameOrWhileLeavingBuysNothing) {
    NewGame(10, 0);
    Open("Upgrade");
    game.Tap(Name(1, 0));
    dialog().Buy();
    dialog().Buy();
    EXPECT_EQ(gm().stars, 9);
    EXPECT_EQ(gm().upgradeArr[1], 0);

    game.Tap(Name(1, 1));
    const int tweens = fm::Tweens::Running();
    shop().Quit();
    shop().Quit();
    EXPECT_EQ(fm::Tweens::Running(), tweens + 2) << "one transition";
    dialog().Buy();
    button(1, 1).Buy();
    EXPECT_EQ(gm().stars, 9);
    EXPECT_EQ(gm().upgradeArr[1], 0);
    EXPECT_EQ(game.prefs.GetInt("upgradeArr1", 99), 0) << "saved on leaving";
    EXPECT_EQ(game.prefs.GetInt("stars", 99), 9);
}

TEST_F(UpgradeTest, TheBackKeyClosesTheDialogAndThenLeaves) {
    for (const char* key : {"Escape", "AC Back"}) {
        SCOPED_TRACE(key);
        NewGame(1, 0);
        Open("Upgrade");
        game.Tap(Name(1, 0));
        Back(key);
        EXPECT_FALSE(dialog().isOpen);
        EXPECT_FALSE(Shown("dialog"));
        EXPECT_FALSE(shop().isQuite) << "the screen stays";
        Back(key);
        EXPECT_TRUE(shop().isQuite);
        EXPECT_EQ(gm().sceenName, "Map");
        ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Map"; }, 120));
        WaitForTransition();
    }
}

TEST_F(UpgradeTest, APurchaseIsSavedAtOnceAndTheMapsMarkerFollows) {
    NewGame(1, 0);
    gm().upgradeArr = {0, 0, 0, 0, 0, 0, -1};  // only heavy armour's first level costs a single star
    Reopen();
    EXPECT_TRUE(Shown("indic2"));
    game.Tap("ScreenMap.OpenUpgrade");
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Upgrade"; }, 120));
    WaitForTransition();
    game.Tap(Name(6, 0));
    game.Tap("DialogUpgrade.Buy");
    EXPECT_EQ(gm().upgradeArr[6], 0);
    EXPECT_EQ(game.prefs.GetInt("upgradeArr6", 99), 0) << "saved before leaving";
    Leave("ScreenShop.Quit");
    EXPECT_FALSE(Shown("indic2"));
    EXPECT_EQ(map().numStarsTxt->text, "0");
    EXPECT_EQ(game.prefs.GetInt("upgradeArr6", 99), 0);
    EXPECT_EQ(game.prefs.GetInt("stars", 99), 0);
}

TEST_F(UpgradeTest, OddLevelsShowAPictureAndNeverTakeStarsBelowZero) {
    NewGame(0, 0);
    gm().upgradeArr = {9, -7, 3, 2, -1, 5, -2};
    gm().stars = -3;
    Open("Upgrade");
    for (int id = 0; id < 7; ++id)
        for (int level = 0; level < 4; ++level) {
            SCOPED_TRACE(Name(id, level));
            EXPECT_NE(button(id, level).img->sprite, nullptr);
            game.Tap(Name(id, level));
            EXPECT_FALSE(dialog().nameTxt->text.empty());
            dialog().Buy();  // the button may be hidden: its operation refuses as well
            button(id, level).Buy();
            if (dialog().isOpen) game.Tap("DialogUpgrade.Close");
        }
    EXPECT_EQ(gm().stars, -3);
    EXPECT_EQ(gm().upgradeArr, (std::vector<int>{9, -7, 3, 2, -1, 5, -2}));
    // A shortened array: every slot it lacks reads as not bought, and nothing is bought into it.
    gm().upgradeArr = {0};
    gm().stars = 10;
    Open("Upgrade");
    EXPECT_EQ(PictureOf(button(4, 0).img.get()), GreyIcon(4, 0));
    game.Tap(Name(4, 0));
    EXPECT_EQ(buyPicture(), "");
    button(4, 0).Buy();
    EXPECT_EQ(gm().stars, 10);
    EXPECT_EQ(gm().upgradeArr.size(), 1u);
}

TEST_F(UpgradeTest, TheStateDumpShowsEveryButtonAndTheDialog) {
    NewGame(2, 0);
    Open("Upgrade");
    game.Tap(Name(3, 0));
    const nlohmann::json d = DumpState();
    const nlohmann::json& s = d["ScreenShop"];
    EXPECT_EQ(s["starsNum"], "2");
    EXPECT_EQ(s["buttons"].size(), 28u);
    EXPECT_EQ(s["buttons"]["BtnUpgrade0_0"]["picture"], "Icons/Icon_0_0");
    EXPECT_EQ(s["buttons"]["BtnUpgrade0_0"]["priceShown"], false);
    EXPECT_EQ(s["buttons"]["BtnUpgrade3_1"]["picture"], "Icons/Icon_3_1_Grey");
    EXPECT_EQ(s["buttons"]["BtnUpgrade3_1"]["price"], "2");
    EXPECT_EQ(s["dialog"]["isOpen"], true);
    EXPECT_EQ(s["dialog"]["nameTxt"], "Dog 1 level");
    EXPECT_EQ(s["dialog"]["buy"], "BtnBuy1");
    EXPECT_TRUE(d["controls"].contains("DialogUpgrade.Buy"));
    EXPECT_TRUE(d["controls"].contains("ScreenShop.Quit"));
}

}  // namespace
