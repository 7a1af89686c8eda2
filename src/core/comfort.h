// The player's comfort settings: screen shake, flashes, larger damage numbers and a left-handed layout.
// They are the player's own, not the campaign's, so they live in a preferences store of their own beside
// the saved progress (prefs.json keeps exactly its 29 keys): "prefs.comfort.json" next to "prefs.json",
// or next to the file --prefs names. A change is saved at once; every screen reads them where it draws,
// so a change shows at once too.
#pragma once

#include <filesystem>
#include <string>

namespace fm {
class PreferencesStore;
}

struct ComfortSettings {
    bool screenShake = true;  // the camera shakes after an explosion
    bool flashes = true;      // muzzle flashes, the red flush of a hit figure, the pulse at the screen's edge
    bool bigNumbers = false;  // damage numbers half as large again
    bool leftHanded = false;  // the ability buttons along the bottom right
    bool operator==(const ComfortSettings&) const = default;
};

namespace Comfort {

// What is in force now.
const ComfortSettings& Get();
// Changes them and saves the store at once; a failed save is reported and the change kept for the run.
void Set(const ComfortSettings& settings);
// The store the settings are read from and saved to, from now on; until the application gives one, an
// in-memory store of defaults. The store must outlive its use; `UseMemory` goes back to a fresh
// in-memory store (tests).
void Use(fm::PreferencesStore& store);
void UseMemory();
fm::PreferencesStore& Store();

// The comfort file that goes with a save file: "prefs.json" -> "prefs.comfort.json". Empty for an empty
// path (a save kept in memory keeps its comfort settings in memory too).
std::filesystem::path FileBeside(const std::filesystem::path& saveFile);

// The scale of a damage number's text.
float NumberScale();

// The first-time hints (the crosshair, each ability button, the shops) the player has been shown: kept in
// the same store, as "hint.<name>" set to 1, so each is shown once, not once a run.
bool Seen(const std::string& hint);
void MarkSeen(const std::string& hint);

}  // namespace Comfort
