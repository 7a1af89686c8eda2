// A mission button of the map. The map finds the buttons by their place in its list, not by `id`.
#pragma once

#include "platform/object.h"

class BtnLevel : public fm::Script {
  public:
    int id = 0;
    fm::Ref<fm::SceneObject> label;  // the mark of a won mission

    void Complete();
    void NotComplete();
};
