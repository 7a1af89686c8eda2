// The credits panel of the map: the author's texts, the one address it opens, a click for each button.
#include "menus/screen_credits.h"

#include "ads/app_settings.h"
#include "menus_fixture.h"

namespace {

TEST_F(MapFixture, CreditsNameTheAuthorAndOpenOnlyThePrivacyAddress) {
    gm().language = "RU";
    Reopen();
    game.Tap("ScreenCredits.Init");
    ASSERT_TRUE(Shown("ScreenCredits"));
    auto& credits = *Named("ScreenCredits").GetComponent<ScreenCredits>();
    EXPECT_EQ(credits.gameTxt->text, "Автор игры\n Tarvenko");
    EXPECT_EQ(credits.moreTxt->text, "Мои другие игры");
    EXPECT_EQ(credits.rateTxt->text, "Оценить игру");
    EXPECT_EQ(credits.privateTxt->text, "Политика конфиденциальности");

    const int before = game.backend.silentAudio().plays();
    game.Tap("ScreenCredits.Open_Rate");
    game.Tap("ScreenCredits.Open_More");
    EXPECT_TRUE(game.backend.opened().empty());
    game.Tap("ScreenCredits.Open_private");
    EXPECT_EQ(game.backend.opened(), std::vector<std::string>{AppSettings::Current().privacyPolicyUrl});
    game.Tap("ScreenCredits.Close");
    EXPECT_EQ(game.backend.silentAudio().plays(), before + 4) << "each of the four clicks";
    EXPECT_FALSE(Shown("ScreenCredits"));
}

}  // namespace
