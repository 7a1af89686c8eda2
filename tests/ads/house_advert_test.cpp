// The two advert services: the offline one never loads; the house advert loads after its delay, covers
// the game while shown and raises its closed event once, even when the handler destroys it.
#include "ads/house_advert.h"

#include <gtest/gtest.h>

#include "core/back_key.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui.h"

namespace {

struct AdvertsTest : ::testing::Test {
    fm::HeadlessBackend backend{{1280, 720}};
    fm::PreferencesStore prefs;
    fm::Engine engine{backend, prefs};
    int gameClicks = 0;

    void SetUp() override {
        engine.RegisterScene("Game", [this] {
            auto& e = fm::Engine::Current();
            auto& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<fm::Canvas>();
            auto& b = e.CreateObject("Game.Button", &canvas);
            b.AddComponent<fm::UIRect>().Fill();
            b.AddComponent<fm::Image>();
            b.AddComponent<fm::Button>().onClick = [this] { ++gameClicks; };
        });
        engine.StartIn("Game");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }

    // A click on the middle of a named shown object, as a player would make it.
    void Click(const char* name) {
        fm::SceneObject* o = engine.FindShown(name);
        ASSERT_NE(o, nullptr) << name;
        fm::Rect r;
        ASSERT_TRUE(fm::CanvasRectOf(*o, r));
        const fm::Vec2 p = fm::CanvasScreen(backend.ScreenSize()).ToScreen(r.Center());
        backend.PointerDown(p);
        Frames(1);
        backend.PointerUp(p);
        Frames(1);
    }
    void ClickScreenCentre() {
        const fm::Vec2 p = backend.ScreenSize() * 0.5f;
        backend.PointerDown(p);
        Frames(1);
        backend.PointerUp(p);
        Frames(1);
    }

    static fm::HouseAdverts::Look Look(float seconds) {
        fm::HouseAdverts::Look look;
        look.picture = "Ads/HouseAd";
        look.closeSprite = "UI/BtnClose";
        look.loadSeconds = seconds;
        look.caption = [] { return std::vector<std::string>{"TITLE", "line"}; };
        return look;
    }
};

TEST_F(AdvertsTest, OfflineNeverLoadsAndShowsNothing) {
    fm::OfflineAdverts ads;
    ads.SetiOSAppPauseOnBackground(true);
    ads.Initialize("app");
    auto ad = ads.CreateInterstitial("unit");
    int closed = 0;
    ad->SubscribeClosed([&](fm::Interstitial&, const fm::AdEventArgs&) { ++closed; });
    ad->Load(ads.BuildRequest());
    Frames(600);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    Frames(1);
    EXPECT_EQ(engine.FindByName(fm::HouseAdverts::kRootName), nullptr);
    EXPECT_EQ(ads.advertsShown(), 0);
    ClickScreenCentre();
    EXPECT_EQ(gameClicks, 1);
    ad->Destroy();
    EXPECT_EQ(closed, 0);
}

TEST_F(AdvertsTest, HouseAdvertLoadsAfterItsDelayOnlyOnceAsked) {
    fm::HouseAdverts ads(Look(1.0f));
    auto ad = ads.CreateInterstitial("unit");
    Frames(120);
    EXPECT_FALSE(ad->IsLoaded()) << "nothing loads before it is asked to";
    ad->Load(ads.BuildRequest());
    ad->Show();  // not loaded yet: nothing happens
    Frames(1);
    EXPECT_EQ(engine.FindByName(fm::HouseAdverts::kRootName), nullptr);
    Frames(50);
    EXPECT_FALSE(ad->IsLoaded());
    Frames(15);
    EXPECT_TRUE(ad->IsLoaded());
    // Unscaled time: a stopped game clock does not hold the load back.
    auto other = ads.CreateInterstitial("unit");
    fm::Time::SetTimeScale(0);
    other->Load(ads.BuildRequest());
    Frames(65);
    EXPECT_TRUE(other->IsLoaded());
}

TEST_F(AdvertsTest, ShownHouseAdvertCoversTheGameUntilClosed) {
    fm::HouseAdverts ads(Look(0.0f));
    auto ad = ads.CreateInterstitial("unit");
    std::vector<fm::Interstitial*> closedBy;
    ad->SubscribeClosed(
        [&](fm::Interstitial& sender, const fm::AdEventArgs&) { closedBy.push_back(&sender); });
    ad->Load(ads.BuildRequest());
    Frames(1);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    Frames(1);
    EXPECT_EQ(ads.advertsShown(), 1);
    EXPECT_FALSE(ad->IsLoaded()) << "an advert is shown once";
    auto* root = engine.FindShown(fm::HouseAdverts::kRootName);
    ASSERT_NE(root, nullptr);
    auto* caption = root->Find("Picture/Caption0");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<fm::UIText>()->text, "TITLE");

    // The game beneath gets no presses, also after a scene load.
    ClickScreenCentre();
    engine.LoadScene("Game");
    Frames(2);
    ClickScreenCentre();
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(closedBy.empty());

    Click(fm::HouseAdverts::kCloseName);
    ASSERT_EQ(closedBy.size(), 1u);
    EXPECT_EQ(closedBy[0], ad.get());
    EXPECT_EQ(engine.FindByName(fm::HouseAdverts::kRootName), nullptr);
    ClickScreenCentre();
    EXPECT_EQ(gameClicks, 1);
    EXPECT_EQ(ads.advertsShown(), 1);
}

TEST_F(AdvertsTest, TheBackKeyClosesAShownAdvertAsItsCloseButtonDoes) {
    fm::HouseAdverts ads(Look(0.0f));
    auto ad = ads.CreateInterstitial("unit");
    int closed = 0;
    ad->SubscribeClosed([&](fm::Interstitial&, const fm::AdEventArgs&) { ++closed; });
    ad->Load(ads.BuildRequest());
    Frames(1);
    ad->Show();
    Frames(1);
    EXPECT_TRUE(BackKey::Press());
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine.FindByName(fm::HouseAdverts::kRootName), nullptr);
    EXPECT_FALSE(BackKey::Press()) << "the game's own full-screen picture keeps it now";
    EXPECT_EQ(closed, 1);
}

// What the game's driver does: the closed handler destroys the advert that raised it and makes a new one.
TEST_F(AdvertsTest, ClosedHandlerMayReplaceTheAdvert) {
    fm::HouseAdverts ads(Look(0.5f));
    std::unique_ptr<fm::Interstitial> ad;
    int closed = 0;
    std::function<void()> request = [&] {
        if (ad) ad->Destroy();
        ad = ads.CreateInterstitial("unit");
        ad->SubscribeClosed([&](fm::Interstitial&, const fm::AdEventArgs&) {
            ++closed;
            request();
        });
        ad->Load(ads.BuildRequest());
    };
    request();
    for (int round = 1; round <= 2; ++round) {
        Frames(31);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        Frames(1);
        Click(fm::HouseAdverts::kCloseName);
        EXPECT_EQ(closed, round);
        EXPECT_FALSE(ad->IsLoaded()) << "the fresh advert is still loading";
    }
    EXPECT_EQ(ads.advertsShown(), 2);
}

TEST_F(AdvertsTest, DestroyedWhileShownLeavesQuietly) {
    fm::HouseAdverts ads(Look(0.0f));
    auto ad = ads.CreateInterstitial("unit");
    int closed = 0;
    ad->SubscribeClosed([&](fm::Interstitial&, const fm::AdEventArgs&) { ++closed; });
    ad->Load(ads.BuildRequest());
    Frames(1);
    ad->Show();
    Frames(1);
    ad->Destroy();
    ad.reset();
    Frames(1);
    EXPECT_EQ(engine.FindByName(fm::HouseAdverts::kRootName), nullptr);
    ClickScreenCentre();
    EXPECT_EQ(gameClicks, 1);
    EXPECT_EQ(closed, 0);
}

TEST(AdvertServiceTest, OfflineUntilOneIsSet) {
    EXPECT_NE(dynamic_cast<fm::OfflineAdverts*>(&fm::Adverts()), nullptr);
    fm::SetAdverts(std::make_unique<fm::HouseAdverts>(fm::HouseAdverts::Look{}));
    EXPECT_NE(dynamic_cast<fm::HouseAdverts*>(&fm::Adverts()), nullptr);
    fm::SetAdverts(nullptr);
    EXPECT_NE(dynamic_cast<fm::OfflineAdverts*>(&fm::Adverts()), nullptr);
}

}  // namespace
