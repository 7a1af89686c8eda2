// The names of the upgrade icons, shared by the upgrade screen, the equipment screen and the battle's
// ability buttons: slot s at level L is "Icons/Icon_<s>_<L>", its greyed form (a level not bought yet)
// has "_Grey" appended, and slot 8 at level 0 is the lock shown for something not available.
#pragma once

#include <algorithm>
#include <string>

// Every slot has pictures for levels 0 to 3; a level out of that range shows its nearest end, so an odd
// level still shows a picture of its slot.
inline std::string UpgradeIcon(int slot, int level) {
    return "Icons/Icon_" + std::to_string(slot) + "_" + std::to_string(std::clamp(level, 0, 3));
}
inline std::string GreyIcon(int slot, int level) {
    return UpgradeIcon(slot, level) + "_Grey";
}
inline const std::string kLockedIcon = "Icons/Icon_8_0";
