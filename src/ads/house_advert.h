// The game's own advert, needing no network, and the advert service the application runs with: the house
// advert's poster, or none at all (`--no-ads`).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adverts.h"

namespace fm {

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

}  // namespace fm

std::unique_ptr<fm::AdvertService> MakeAdvertService(bool offline);
