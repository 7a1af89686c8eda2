// The campaign: twenty missions, 0 to 19, played in order; mission 0 is the tutorial. A `curLevel` of
// kMissionCount means every mission is won.
#pragma once

constexpr int kMissionCount = 20;
