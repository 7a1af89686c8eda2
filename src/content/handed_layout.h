// The left-handed layout: the ability buttons along the bottom right instead of the bottom left, so a left
// thumb reaches them; the crosshair's field and everything else stay as they are. It follows the comfort
// setting from frame to frame, so switching it on the pause panel shows at once.
#pragma once

#include "platform/object.h"

namespace fm {

// For the ability buttons already built under `hud`.
void FollowHandedness(SceneObject& hud);

}  // namespace fm
