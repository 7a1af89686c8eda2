#include "content/placeholder.h"

#include "content/ui_build.h"

namespace fm {

void PlaceholderCanvas(const std::string& title, const std::string& scene) {
    SceneObject& root = CanvasRoot("Canvas", 0);
    AddImage(UIFill("Background", root), "UI/White", palette::kOlive);
    SceneObject& name = UIElement("Title", root, {0.5f, 0.5f}, {1600, 140}, {0, 60});
    AddText(name, title, 96, palette::kCream, true, true);
    SceneObject& sub = UIElement("Scene", root, {0.5f, 0.5f}, {1600, 70}, {0, -60});
    AddText(sub, "\"" + scene + "\"", 44, palette::kGold);
}

}  // namespace fm
