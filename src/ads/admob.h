// The interstitial advert driver: keeps one advert loading in the background and shows it on every third
// opening of the map after a battle. One instance lives from "Loader" to the end of the application.
#pragma once

#include <memory>

#include "platform/adverts.h"
#include "platform/object.h"

class Admob : public fm::Script {
  public:
    // The live instance: the first one created; later ones destroy their own scene object.
    static Admob* instance;

    std::unique_ptr<fm::Interstitial> interstitial;  // loading or loaded; none before the first request
    int numAd = 0;  // map openings after a battle left until an advert may be shown

    ~Admob() override;
    void OnCreated() override;
    // Start: initialises the advert service and requests the first advert.
    void OnFirstFrame() override;

    // The map calls it when it opens after a battle.
    void ShowInterstitial();
    // Replaces the advert by a fresh one and starts loading it.
    void RequestInterstitial();
    // The shown advert was closed: the next one loads while the player plays.
    void HandleOnAdClosed(fm::Interstitial& sender, const fm::AdEventArgs& args);
};
