// The enemy kinds beyond the plain rifleman, registered with their fields and factories.
#pragma once

namespace fm {

// Called by RegisterPlaceableKinds.
void RegisterEnemyKinds();

}  // namespace fm
