// Interstitial adverts: what the game asks of an advertising service, and the two services it ships with.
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

// The application's own advert, needing no network: it "loads" after a short delay of unscaled time and,
// shown, covers the screen with a picture and a close button until the player closes it.
class HouseAdverts : public AdvertService {
  public:
    struct Look {
        std::string picture;      // sprite path of a full-screen picture at the UI reference size
        std::string closeSprite;  // sprite path of the close button
        // Text lines drawn over the picture, in its pixels (origin top left, y down): first the title,
        // then smaller lines. Asked for at each showing, so they can follow the interface language.
        std::function<std::vector<std::string>()> caption;
        float captionX = 960, captionY = 908;  // centre of the text block
        float loadSeconds = 2.0f;
        int sortOrder = 10000;  // above every canvas of the game
    };
    explicit HouseAdverts(Look look);
    void SetiOSAppPauseOnBackground(bool) override {}
    void Initialize(const std::string& applicationId) override { applicationId_ = applicationId; }
    // Adverts made here stay usable if the service is replaced meanwhile: they share its look and count.
    std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) override;
    int advertsShown() const override;

    const std::string& applicationId() const { return applicationId_; }
    // Names of the shown advert's objects, for tests and `--script`.
    static constexpr const char* kRootName = "HouseAdvert";
    static constexpr const char* kCloseName = "HouseAdvert.Close";

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
    std::string applicationId_;
};

// The service the game uses. Offline until one is set; the application sets it before the first scene.
AdvertService& Adverts();
void SetAdverts(std::unique_ptr<AdvertService> service);

}  // namespace fm
