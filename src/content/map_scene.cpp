// "Map": the mission map. A stand-in until the screen is built: its guard and its title.
#include "content/placeholder.h"
#include "content/scenes.h"
#include "menus/screen_map.h"

namespace fm {

void BuildMapScene() {
    BuildPlaceholder<ScreenMap>("ScreenMap", "Mission map");
}

}  // namespace fm
