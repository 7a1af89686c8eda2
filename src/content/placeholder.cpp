/*
 * Fills a new root canvas with a flat dark image and centres two captions on it, the title 60
 * units above the middle and the quoted scene name 60 units below it.
 */
#include "content/placeholder.h"

#include "content/ui_build.h"

namespace fm {

void PlaceholderCanvas(const std::string& title, const std::string& scene) {
    SceneObject& root = CanvasRoot("Canvas", 0);
    AddImage(UIFill("Background", root), "UI/White", palette::kOliveDark);
    Caption(root, {.name = "Title", .text = title, .size = {1600, 140}, .offset = {0, 60}, .font = 96});
    Caption(root, {.name = "Scene",
                   .text = "\"" + scene + "\"",
                   .size = {1600, 70},
                   .offset = {0, -60},
                   .font = 44,
                   .color = palette::kGold,
                   .bold = false,
                   .outline = false});
}

}  // namespace fm
