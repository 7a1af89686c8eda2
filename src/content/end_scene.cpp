// "End": the ending screen after the last mission. A stand-in until the screen is built: its guard and its
// title.
#include "content/placeholder.h"
#include "content/scenes.h"
#include "menus/screen_end.h"

namespace fm {

void BuildEndScene() {
    BuildPlaceholder<ScreenEnd>("ScreenEnd", "The end");
}

}  // namespace fm
