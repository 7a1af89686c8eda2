/*
 * Keeps the one advertising service in use, with an offline service whose adverts never load and
 * never call a closed handler.
 */
#include "platform/adverts.h"

namespace fm {

namespace {

std::unique_ptr<AdvertService>& Current() {
    // Created on first use, so Adverts() has a service to return before SetAdverts is called.
    static std::unique_ptr<AdvertService> service = std::make_unique<OfflineAdverts>();
    return service;
}

class OfflineInterstitial : public Interstitial {
  public:
    void SubscribeClosed(AdEventHandler) override {}
    void Load(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
};

}  // namespace

AdvertService& Adverts() {
    return *Current();
}

void SetAdverts(std::unique_ptr<AdvertService> service) {
    // Null brings the offline service back. The previous service is destroyed here, so references
    // to it must not be kept.
    Current() = service ? std::move(service) : std::make_unique<OfflineAdverts>();
}

std::unique_ptr<Interstitial> OfflineAdverts::CreateInterstitial(const std::string&) {
    return std::make_unique<OfflineInterstitial>();
}

}  // namespace fm
