// The application's settings file, assets/settings.json: the advertising identifiers and the
// privacy-policy address. Read once per run; nothing in it changes while the game runs.
#pragma once

#include <filesystem>
#include <string>

#include "platform/json_reader.h"

struct AppSettings {
    // Fallbacks for a missing or broken file; the file is where these are set.
    std::string advertApplicationId = "fm-forward-march-app";
    std::string interstitialUnitId = "fm-forward-march-map-interstitial";
    float houseAdvertLoadSeconds = 2.0f;  // how long the house advert takes to "load"
    std::string privacyPolicyUrl = "https://forward-march.example/privacy";

    // The settings of this run, read from the assets folder on first use; a problem is printed once.
    static const AppSettings& Current();
};

// Reads `file`. Whatever cannot be used (no file, not JSON, an entry of the wrong type or out of range)
// keeps its fallback; `problems` (when given) gets every problem, each naming the file and the entry,
// unknown entries included. It is left empty when the file is good.
AppSettings ReadAppSettings(const std::filesystem::path& file, fm::ContentProblems* problems = nullptr);
