// The game's state as one JSON object, for --dump-state and the script's `dump`. Every part of the game
// that has state worth checking from outside adds a contributor, usually from its own .cpp file:
//
//   const StateContributor kDump("Player", [](nlohmann::json& out) { out["playerHp"] = ...; });
//
// Contributors write their own keys into the shared object; they run in the order of their names.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using StateWriter = std::function<void(nlohmann::json& out)>;

struct StateContributor {
    // Adds `write` under `name`; a second contributor of the same name replaces the first.
    StateContributor(std::string name, StateWriter write);
};

// "scene", "frame", "time", "timeScale" and "focused" (the window has the input focus) of the running
// engine, "controls" (each shown control's centre in window pixels, by name), then every contributor's keys,
// and last "stateHash" over all of them, the scene objects and the saved progress (core/state_hash.h).
nlohmann::json DumpState();
// Writes DumpState() to `file`; false with `error` set when the file cannot be written.
bool WriteStateDump(const std::string& file, std::string& error);

// A float as JSON in its shortest text (0.1f shows as 0.1, not 0.10000000149011612).
double JsonFloat(float v);
std::vector<double> JsonFloats(const std::vector<float>& v);
