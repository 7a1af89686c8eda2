// The application's settings file, assets/settings.json: the advertising identifiers and the
// privacy-policy address. Read once per run; nothing in it changes while the game runs.
#pragma once

#include <filesystem>
#include <string>

struct AppSettings {
    // Fallbacks for a missing or broken file; the file is where these are set.
    std::string advertApplicationId = "fm-forward-march-app";
    std::string interstitialUnitId = "fm-forward-march-map-interstitial";
    float houseAdvertLoadSeconds = 2.0f;  // how long the house advert takes to "load"
    std::string privacyPolicyUrl = "https://forward-march.example/privacy";

    // The settings of this run, read from the assets folder on first use; a problem is printed once.
    static const AppSettings& Current();
};

// Reads `file`. Whatever cannot be used (no file, not JSON, an entry of the wrong type) keeps its
// fallback, and `problem` (when given) says what happened, naming the file; it is left empty otherwise.
AppSettings ReadAppSettings(const std::filesystem::path& file, std::string* problem = nullptr);
