// stateHash: one number for "did this run end where that one did". Two runs that reach the same state
// give the same hash; any difference in what the game computed shows in it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace fm {
class Engine;
class PreferencesStore;
}  // namespace fm

// 16 hexadecimal digits (64-bit FNV-1a) of:
//  - `dump`, the state dump's other keys (scene, frame, time, every contributor's);
//  - every scene object in creation order: its name and tag, whether it is shown, its local position,
//  rotation and
//    scale, and what it shows: an image's or a sprite's picture and colour, a text, a slider's value;
//  - the saved progress: every key of `saves` with its type and value.
// Numbers go in by their exact bits, so a difference in the last bit of a float changes the hash.
std::string StateHash(const nlohmann::json& dump, const fm::Engine& engine,
                      const fm::PreferencesStore& saves);
