// The settings and reset panels of the map: volumes in single-precision steps applied at once and saved
// on closing, the language reloading the map, the reset (opened from the settings) keeping the volumes.
#include "menus/screen_settings.h"

#include <cmath>

#include "menus/screen_reset.h"
#include "menus_fixture.h"

namespace {

struct SettingsTest : MapFixture {
    void SetUp() override {
        MapFixture::SetUp();
        game.Tap("ScreenSettings.Init");
    }
    ScreenSettings& settings() { return *Named("ScreenSettings").GetComponent<ScreenSettings>(); }
    fm::Slider& slider(const char* name) { return *Named(name).GetComponent<fm::Slider>(); }
    int clicks() { return game.backend.silentAudio().plays(); }
    void Press(const std::string& name, int times) {
        for (int i = 0; i < times; ++i) game.Tap(name);
    }
};

TEST_F(SettingsTest, OpensOverTheMapWithTheVolumesAndCaptions) {
    EXPECT_TRUE(Shown("ScreenSettings"));
    EXPECT_EQ(Named("ScreenSettings").SiblingIndex() + 1,
              static_cast<int>(Named("ScreenSettings").parent()->childCount()))
        << "drawn above everything beside it";
    EXPECT_EQ(slider("musSlider").value(), gm().musVolume);
    EXPECT_EQ(slider("soundSlider").value(), gm().soundVolume);
    EXPECT_EQ(settings().NameTxt->text, "Settings");
    EXPECT_EQ(settings().musTxt->text, "Music");
    EXPECT_EQ(settings().soundTxt->text, "Sound");
    EXPECT_EQ(settings().ResetTxt->text, "Reset\ndata");
    EXPECT_EQ(Named("languageTxt").GetComponent<fm::UIText>()->text, "Language") << "over the two languages";
    EXPECT_TRUE(Named("ScreenSettings.En").Find("chosen")->activeSelf()) << "the language in use ticked";
    EXPECT_FALSE(Named("ScreenSettings.Ru").Find("chosen")->activeSelf());
    // The map beneath takes no presses while it is open.
    game.Tap("ScreenMap.StartLevel");
    EXPECT_EQ(gm().sceenName, "Map");
}

TEST_F(SettingsTest, TwoButtonsTappedOnConsecutiveFramesBothClick) {
    // A quick double tap: the first finger's release and the second's press reach the same frame.
    auto centre = [&](const char* name) {
        fm::Rect r;
        EXPECT_TRUE(fm::CanvasRectOf(Named(name), r)) << name;
        return fm::CanvasScreen(game.backend.ScreenSize()).ToScreen(r.Center());
    };
    const float music = gm().musVolume, sound = gm().soundVolume;
    const int before = clicks();
    const fm::Vec2 musicDown = centre("ScreenSettings.Min_Mus"),
                   soundDown = centre("ScreenSettings.Min_Sound");
    game.backend.PointerDown(musicDown);
    game.Frames(1);
    game.backend.PointerUp(musicDown);
    game.backend.PointerDown(soundDown);
    game.Frames(1);
    EXPECT_FLOAT_EQ(gm().musVolume, music - 0.1f) << "the first button clicked on its release";
    EXPECT_FLOAT_EQ(gm().soundVolume, sound) << "the second is held, not clicked yet";
    game.backend.PointerUp(soundDown);
    game.Frames(1);
    EXPECT_FLOAT_EQ(gm().soundVolume, sound - 0.1f);
    EXPECT_EQ(clicks(), before + 2);
}

struct Steps {
    const char* name;
    const char* button;
    float from;
    int presses;
    float expected;  // exactly, in single precision
};

class VolumeSteps : public SettingsTest, public ::testing::WithParamInterface<Steps> {};

float Down(float v, int n) {
    for (int i = 0; i < n; ++i) v -= 0.1f;
    return v;
}

TEST_P(VolumeSteps, StepInSinglePrecisionWithinTheRange) {
    const Steps& s = GetParam();
    const bool music = std::string(s.button).find("Mus") != std::string::npos;
    float& volume = music ? gm().musVolume : gm().soundVolume;
    volume = s.from;
    game.Tap("ScreenSettings.Close");
    game.Tap("ScreenSettings.Init");
    const int before = clicks();
    Press(std::string("ScreenSettings.") + s.button, s.presses);
    EXPECT_EQ(volume, s.expected);
    EXPECT_EQ(clicks(), before + s.presses) << "every press clicks, also at the ends";
    EXPECT_EQ(slider(music ? "musSlider" : "soundSlider").value(), s.expected);
    // Applied at once: the music source, or every sound-effect channel.
    if (music) {
        EXPECT_EQ(game.sm().musicSource->volume(), s.expected);
    } else {
        for (auto* c :
             {&game.sm().channel_1, &game.sm().channel_2, &game.sm().channel_3, &game.sm().channel_4})
            EXPECT_EQ((*c)->volume(), s.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, VolumeSteps,
                         ::testing::Values(Steps{"FiveDownLeaveATinyRest", "Min_Mus", 0.5f, 5, Down(0.5f, 5)},
                                           Steps{"SixthDownIsZero", "Min_Mus", 0.5f, 6, 0.0f},
                                           Steps{"BelowZeroOnlyClicks", "Min_Sound", 0.5f, 8, 0.0f},
                                           Steps{"FiveUpReachOne", "Plus_Mus", 0.5f, 5, 1.0f},
                                           Steps{"AtOnePlusOnlyClicks", "Plus_Sound", 1.0f, 1, 1.0f},
                                           Steps{"FromOneDown", "Min_Mus", 1.0f, 1, 0.9f}),
                         [](const ::testing::TestParamInfo<Steps>& p) { return std::string(p.param.name); });

TEST_F(SettingsTest, FiveStepsDownFromAHalfLeaveAPositiveRest) {
    gm().musVolume = 0.5f;
    game.Tap("ScreenSettings.Close");
    game.Tap("ScreenSettings.Init");
    Press("ScreenSettings.Min_Mus", 5);
    EXPECT_GT(gm().musVolume, 0.0f);
    EXPECT_LT(gm().musVolume, 1e-6f);
}

TEST_F(SettingsTest, DraggingTheSoundSliderSetsEveryChannel) {
    fm::Rect r;
    ASSERT_TRUE(fm::CanvasRectOf(Named("soundSlider"), r));
    const fm::Vec2 at =
        fm::CanvasScreen(game.backend.ScreenSize()).ToScreen({r.x + r.w * 0.8f, r.Center().y});
    game.backend.PointerDown(at);
    game.Frames(1);
    game.backend.PointerUp(at);
    game.Frames(1);
    EXPECT_NEAR(gm().soundVolume, 0.8f, 0.01f);
    for (auto* c : {&game.sm().channel_1, &game.sm().channel_2, &game.sm().channel_3, &game.sm().channel_4,
                    &game.sm().super_channel})
        EXPECT_EQ((*c)->volume(), gm().soundVolume);
}

TEST_F(SettingsTest, VolumesAreSavedOnClosingOnly) {
    Press("ScreenSettings.Min_Mus", 2);
    Press("ScreenSettings.Plus_Sound", 1);
    game.Frames(1);
    EXPECT_EQ(store.GetFloat("musVolume"), 0.5f) << "not saved while the panel is open";
    game.Tap("ScreenSettings.Close");
    EXPECT_FALSE(Shown("ScreenSettings"));
    EXPECT_EQ(store.GetFloat("musVolume"), Down(0.5f, 2));
    EXPECT_EQ(store.GetFloat("soundVolume"), 0.5f + 0.1f);
}

TEST_F(SettingsTest, LanguageButtonsReloadTheMapInTheOtherLanguageAndSaveNothing) {
    Press("ScreenSettings.Min_Mus", 1);  // changed, not stored
    game.Tap("ScreenSettings.Ru");
    EXPECT_EQ(gm().language, "RU");
    EXPECT_EQ(gm().sceenName, "Map");
    WaitForTransition();
    EXPECT_EQ(map().attackTxt->text, "В атаку");
    EXPECT_EQ(map().nameTxt->text, "Миссия 0");
    EXPECT_FALSE(Shown("ScreenSettings")) << "the map comes back without the panel";
    EXPECT_EQ(gm().musVolume, 0.4f) << "the new volume holds while the game runs";
    EXPECT_EQ(store.GetFloat("musVolume"), 0.5f) << "but it is not stored";
    game.Tap("ScreenSettings.Init");
    EXPECT_EQ(settings().NameTxt->text, "Настройки");
    EXPECT_EQ(settings().ResetTxt->text, "Сброс\nпрогресса");
    game.Tap("ScreenSettings.En");
    WaitForTransition();
    EXPECT_EQ(map().attackTxt->text, "Attack");
}

struct ResetTest : SettingsTest {
    void Progress() {
        gm().curLevel = 7;
        gm().total_money = 900;
        gm().stars = 3;
        gm().herLevel = 4;
        gm().herExp = 20;
        gm().upgradeArr = {2, 1, 0, 0, -1, 0, -1};
        gm().ammoArr = {3, 2, 5, 1, 0, 0};
        gm().pricesArr = {350, 200, 800, 100, 50, -1};
        gm().SaveData();
    }
};

TEST_F(ResetTest, YesStartsANewGameKeepingTheVolumes) {
    Progress();
    Press("ScreenSettings.Min_Mus", 2);
    Press("ScreenSettings.Plus_Sound", 3);
    const float mus = gm().musVolume, sound = gm().soundVolume;
    game.Tap("ScreenSettings.Open_Reset_Data");
    EXPECT_FALSE(Shown("ScreenSettings"));
    EXPECT_TRUE(Shown("screenReset"));
    auto& reset = *Named("screenReset").GetComponent<ScreenReset>();
    EXPECT_EQ(reset.attantionTxt->text, "Attention!");
    EXPECT_EQ(reset.textTxt->text, "It will erase your\n current progtess.\n Reset?");
    EXPECT_EQ(reset.yesTxt->text, "Yes");
    EXPECT_EQ(reset.noTxt->text, "No");

    game.Tap("ScreenReset.Touch_Yes");
    EXPECT_EQ(gm().curLevel, 0);
    EXPECT_EQ(gm().total_money + gm().stars + gm().herExp, 0);
    EXPECT_EQ(gm().herLevel, 1);
    EXPECT_EQ(gm().upgradeArr, (std::vector<int>{0, -1, 0, -1, -1, -1, -1}));
    EXPECT_EQ(gm().ammoArr, (std::vector<int>{0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(gm().pricesArr, (std::vector<int>{50, -1, -1, -1, -1, -1}));
    EXPECT_EQ(gm().musVolume, mus);
    EXPECT_EQ(gm().soundVolume, sound);
    EXPECT_EQ(store.GetInt("curLevel", -1), 0) << "saved at once";
    EXPECT_EQ(store.GetFloat("musVolume"), mus) << "with the volumes of the moment";
    EXPECT_EQ(store.GetFloat("soundVolume"), sound);

    WaitForTransition();
    EXPECT_EQ(map().nameTxt->text, "Mission 0");
    EXPECT_TRUE(Shown("ScreenMap.StartLevel"));
    EXPECT_FALSE(Shown("ScreenMap.OpenAmmo"));
    EXPECT_FALSE(Shown("ScreenMap.OpenUpgrade"));
    EXPECT_EQ(map().numMoneyTxt->text, "0");
    EXPECT_FALSE(Shown("screenReset"));
}

TEST_F(ResetTest, NoOrCloseChangesNothingAndLeavesBothPanelsHidden) {
    Progress();
    for (const char* leave : {"ScreenReset.Touch_No", "ScreenReset.Close"}) {
        if (!Shown("ScreenSettings")) game.Tap("ScreenSettings.Init");
        game.Tap("ScreenSettings.Open_Reset_Data");
        const int before = clicks();
        game.Tap(leave);
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_FALSE(Shown("screenReset")) << leave;
        EXPECT_FALSE(Shown("ScreenSettings")) << leave;
        EXPECT_EQ(gm().curLevel, 7);
        EXPECT_EQ(gm().total_money, 900);
        EXPECT_EQ(gm().sceenName, "Map");
    }
}

}  // namespace
