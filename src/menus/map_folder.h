// A script of the map scene without behaviour: it marks the map sheet.
#pragma once

#include "platform/object.h"

class MapFolder : public fm::Script {
  public:
    int Id = 0;
};
