// The advert driver: one advert loading from the start, shown on every third request while loaded, and a
// fresh request whenever there is nothing to show or the shown one was closed.
#include "ads/admob.h"

#include <gtest/gtest.h>

#include "ads/app_settings.h"
#include "core/state_dump.h"
#include "fake_adverts.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

namespace {

struct AdmobTest : ::testing::Test {
    fm::HeadlessBackend backend;
    fm::PreferencesStore prefs;
    fm::Engine engine{backend, prefs};
    std::shared_ptr<FakeAdverts::Log> log;

    void Start(bool network) {
        log = FakeAdverts::Install(network);
        engine.RegisterScene("Loader",
                             [] { fm::Engine::Current().CreateObject("Admob").AddComponent<Admob>(); });
        engine.RegisterScene("Map", [] {});
        engine.StartIn("Loader");
        engine.RunFrame();
        ASSERT_NE(Admob::instance, nullptr);
    }
    void TearDown() override { fm::SetAdverts(nullptr); }
};

TEST_F(AdmobTest, StartsTheServiceAndLoadsOneAdvert) {
    Start(true);
    const AppSettings& s = AppSettings::Current();
    EXPECT_TRUE(log->pauseOption);
    EXPECT_EQ(log->initialised, std::vector<std::string>{s.advertApplicationId});
    EXPECT_EQ(log->created, std::vector<std::string>{s.interstitialUnitId});
    EXPECT_EQ(log->loads, 1);
    EXPECT_EQ(Admob::instance->numAd, 3);
    // It lives on through scene loads, and "Loader" opened again adds no second driver.
    Admob* first = Admob::instance;
    engine.LoadScene("Map");
    engine.RunFrame();
    engine.LoadScene("Loader");
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(Admob::instance, first);
    EXPECT_EQ(log->initialised.size(), 1u);
    EXPECT_EQ(log->created.size(), 1u);
    int drivers = 0;
    for (auto* o : engine.AllObjects()) drivers += o->GetComponent<Admob>() != nullptr;
    EXPECT_EQ(drivers, 1);
}

TEST_F(AdmobTest, EveryThirdRequestShowsTheLoadedAdvert) {
    Start(true);
    const int numAdAfter[] = {2, 1, 3, 2, 1, 3, 2};
    const int shownAfter[] = {0, 0, 1, 1, 1, 2, 2};
    for (int i = 0; i < 7; ++i) {
        Admob::instance->ShowInterstitial();
        EXPECT_EQ(Admob::instance->numAd, numAdAfter[i]) << "request " << i + 1;
        EXPECT_EQ(log->shows, shownAfter[i]) << "request " << i + 1;
        if (i == 2) {
            // The player closes it: the old advert goes before the next one is made and loaded.
            static_cast<FakeAdverts::Ad*>(log->latest)->Close();
            EXPECT_EQ(log->destroyed, 1);
            EXPECT_EQ(log->created.size(), 2u);
            EXPECT_EQ(log->loads, 2);
            EXPECT_TRUE(Admob::instance->interstitial->IsLoaded());
        }
    }
}

TEST_F(AdmobTest, WithNothingLoadedEveryLaterRequestTriesAfresh) {
    Start(false);
    Admob& ad = *Admob::instance;
    ad.ShowInterstitial();
    ad.ShowInterstitial();
    EXPECT_EQ(log->created.size(), 1u);
    for (int i = 0; i < 3; ++i) {
        ad.ShowInterstitial();
        EXPECT_EQ(ad.numAd, -i);
        EXPECT_EQ(log->created.size(), 2u + i) << "each request from 0 down makes a new advert";
        EXPECT_EQ(log->destroyed, 1 + i);
    }
    EXPECT_EQ(log->shows, 0);
    // The network comes back: the next request finds the fresh advert loaded and shows it.
    log->network = true;
    ad.RequestInterstitial();
    ad.ShowInterstitial();
    EXPECT_EQ(log->shows, 1);
    EXPECT_EQ(ad.numAd, 3);
}

TEST_F(AdmobTest, StateDumpHasTheCountdownAndTheAdvertsShown) {
    Start(true);
    for (int i = 0; i < 4; ++i) Admob::instance->ShowInterstitial();
    const nlohmann::json dump = DumpState();
    EXPECT_EQ(dump.value("numAd", 0), 2);
    EXPECT_EQ(dump.value("advertsShown", 0), 1);
}

}  // namespace
