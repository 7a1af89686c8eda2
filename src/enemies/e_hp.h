// The HP bar of an enemy or a box: its fill shrinks about its own pivot (the bar's left end) as hit
// points go.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

class E_Hp : public fm::Script {
  public:
    fm::Vec2 scale{1, 1};
    fm::Ref<fm::SceneObject> lineTrns;  // the fill (content)

    // `n`: the fraction of hit points left, 0..1.
    void ScaleUpdate(float n);
};
