#include "ads/admob.h"

#include "ads/app_settings.h"
#include "core/state_dump.h"
#include "platform/engine.h"
#include "platform/single_instance.h"

Admob* Admob::instance = nullptr;

Admob::~Admob() {
    // The advert object is only let go: the engine may be tearing down, and its overlay is the engine's.
    fm::ReleaseInstance(*this);
}

void Admob::OnCreated() {
    fm::ClaimInstance(*this);
}

void Admob::OnFirstFrame() {
    if (instance != this) return;  // a second driver, going away at the end of this frame
    numAd = 3;
    fm::AdvertService& ads = fm::Adverts();
    ads.SetiOSAppPauseOnBackground(true);
    ads.Initialize(AppSettings::Current().advertApplicationId);
    RequestInterstitial();
}

void Admob::RequestInterstitial() {
    fm::AdvertService& ads = fm::Adverts();
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    interstitial = ads.CreateInterstitial(AppSettings::Current().interstitialUnitId);
    interstitial->SubscribeClosed(
        [this](fm::Interstitial& sender, const fm::AdEventArgs& args) { HandleOnAdClosed(sender, args); });
    interstitial->Load(ads.BuildRequest());
}

void Admob::ShowInterstitial() {
    numAd -= 1;
    if (numAd > 0) return;
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        numAd = 3;
    } else {
        RequestInterstitial();  // nothing loaded: try afresh; the next return from battle asks again
    }
}

void Admob::HandleOnAdClosed(fm::Interstitial&, const fm::AdEventArgs&) {
    RequestInterstitial();
}

namespace {
const StateContributor kDump("Admob", [](nlohmann::json& out) {
    out["advertsShown"] = fm::Adverts().advertsShown();
    if (Admob::instance) out["numAd"] = Admob::instance->numAd;
});
}  // namespace
