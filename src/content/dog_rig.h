// The attack dog the dog button copies for every dog sent: its picture, its trigger area and its
// animator with a running state and a bite for each dog level (assets/art/README.md, "Dogs").
#pragma once

#include "platform/engine.h"

namespace fm {

Template DogTemplate();

}  // namespace fm
