// A label of content that shows a text of the game, by its key (assets/text), in the language of the game
// when its scene starts; the scenes are built anew after a change of language.
#pragma once

#include <string_view>

#include "platform/ui.h"

namespace fm {

void ShowText(UIText& label, std::string_view key);

}  // namespace fm
