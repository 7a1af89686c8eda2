// Interstitial adverts: what the game asks of an advertising service, and the one that never shows any.
//
// The calls follow the usual order of a mobile advertising SDK: set the iOS pause option, initialise with
// the application identifier, create an interstitial for an ad-unit identifier, subscribe to its closed
// event, build a request, load, ask whether it is loaded, show, destroy. Everything runs on the frame loop,
// the closed event included.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace fm {

// A request for an advert. The default one asks for any advert, without targeting.
struct AdRequest {
    std::vector<std::string> keywords;
};

// What an advert event passes besides its sender; nothing so far.
struct AdEventArgs {};

class Interstitial;
using AdEventHandler = std::function<void(Interstitial& sender, const AdEventArgs& args)>;

// One full-screen advert: created not loaded; loads in the background; shown once.
class Interstitial {
  public:
    virtual ~Interstitial() = default;
    // Called once the player has dismissed the shown advert. The handler may destroy this advert.
    virtual void SubscribeClosed(AdEventHandler handler) = 0;
    // Starts loading; nothing is awaited and a failure is not reported.
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Covers the game until the player closes it. Does nothing unless loaded.
    virtual void Show() = 0;
    // Releases the advert and takes it off the screen if it is shown; no closed event follows.
    virtual void Destroy() = 0;
};

class AdvertService {
  public:
    virtual ~AdvertService() = default;
    // Whether iOS pauses the application while an advert is in front; no effect elsewhere.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void Initialize(const std::string& applicationId) = 0;
    virtual std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual AdRequest BuildRequest() const { return {}; }
    // Adverts that reached the screen through this service.
    virtual int advertsShown() const { return 0; }
};

// No network: nothing ever loads, so nothing is ever shown (`--no-ads`, and the default for tests).
class OfflineAdverts : public AdvertService {
  public:
    void SetiOSAppPauseOnBackground(bool) override {}
    void Initialize(const std::string&) override {}
    std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) override;
};

// The service the game uses. Offline until one is set; the application sets it before the first scene.
AdvertService& Adverts();
void SetAdverts(std::unique_ptr<AdvertService> service);

}  // namespace fm
