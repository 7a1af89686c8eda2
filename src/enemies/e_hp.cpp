#include "enemies/e_hp.h"

// z stays 1: a flat z scale would leave the fill without a way back from world to local positions.
void E_Hp::ScaleUpdate(float n) {
    scale.x = n;
    if (lineTrns) lineTrns->SetLocalScale({n, scale.y, 1});
}
