// A stand-in for a screen whose scene is not built yet: the screen's script (its guard) on the main
// camera, and a canvas that names the screen.
#pragma once

#include <string>

#include "platform/camera.h"
#include "platform/engine.h"

namespace fm {

// The canvas with the screen's title and the name of its scene.
void PlaceholderCanvas(const std::string& title, const std::string& scene);

template <class Screen>
void BuildPlaceholder(const std::string& className, const std::string& title) {
    SceneObject& o = Engine::Current().CreateObject(className);
    o.tag = "MainCamera";
    o.AddComponent<Camera>();
    o.AddComponent<Screen>();
    PlaceholderCanvas(title, Engine::Current().sceneName());
}

}  // namespace fm
