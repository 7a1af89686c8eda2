// The campaign: twenty missions, 0 to 19, played in order; mission 0 is the tutorial. A `curLevel` of
// kMissionCount means every mission is won.
#pragma once

constexpr int kMissionCount = 20;

// The mission the map's attack plays: the next one, and once every mission is won the last one again,
// for the player who wants more of the campaign's hardest battle.
constexpr int MissionToPlay(int curLevel) {
    return curLevel < 0 ? 0 : curLevel >= kMissionCount ? kMissionCount - 1 : curLevel;
}
