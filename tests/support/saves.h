// Saved progress that tests start a game from, as the preferences file holds it.
#pragma once

// A game that has won the tutorial mission and nothing else: the map's attack button opens mission 1.
inline constexpr const char* kTutorialWon = R"({
  "ammoArr0": 0, "ammoArr1": 0, "ammoArr2": 3, "ammoArr3": 0, "ammoArr4": 0, "ammoArr5": 0,
  "curLevel": 1, "herExp": 70, "herLevel": 1, "musVolume": 0.5, "numSave": 5,
  "pricesArr0": 50, "pricesArr1": -1, "pricesArr2": -1, "pricesArr3": -1, "pricesArr4": -1, "pricesArr5": -1,
  "soundVolume": 0.5, "stars": 0, "total_money": 25,
  "upgradeArr0": 0, "upgradeArr1": -1, "upgradeArr2": 0, "upgradeArr3": -1, "upgradeArr4": -1,
  "upgradeArr5": -1, "upgradeArr6": -1
})";
