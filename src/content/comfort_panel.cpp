// Layout on the small panel (assets/art/README.md: PanelSmall): the title on the header plate, four rows
// on the paper, each its caption on the left and its switch on the right.
#include "content/comfort_panel.h"

#include <string>

#include "content/ui_build.h"
#include "core/back_key.h"
#include "menus/screen_comfort.h"

namespace fm {

ScreenComfort& BuildComfortPanel(SceneObject& canvas) {
    SceneObject& root = UIFill("ScreenComfort", canvas);
    AddImage(root, "UI/White", Color{0.05f, 0.06f, 0.04f, 0.66f});  // keeps presses from what is under it
    auto& c = root.AddComponent<ScreenComfort>();
    TakeBack(root, c, &ScreenComfort::Close);
    SceneObject& panel = UIElement("Panel", root, {.size = {760, 460}});
    AddImage(panel, "UI/PanelSmall");
    c.titleTxt = Caption(panel, {.name = "titleTxt", .size = {560, 62}, .offset = {0, 185}, .font = 44});
    Control(panel,
            {.name = "ScreenComfort.Close", .size = {84, 84}, .offset = {336, 186}, .sprite = "UI/BtnClose"},
            c, &ScreenComfort::Close);
    struct Row {
        const char* name;
        void (ScreenComfort::*flip)();
    };
    const Row rows[] = {{"ScreenComfort.Shake", &ScreenComfort::Shake},
                        {"ScreenComfort.Flashes", &ScreenComfort::Flashes},
                        {"ScreenComfort.Numbers", &ScreenComfort::Numbers},
                        {"ScreenComfort.LeftHand", &ScreenComfort::LeftHand}};
    for (size_t i = 0; i < 4; ++i) {
        const float y = 90.0f - 66.0f * static_cast<float>(i);
        c.labels[i] = Caption(panel, {.name = "label" + std::to_string(i),
                                      .size = {460, 60},
                                      .offset = {-90, y},
                                      .font = 32,
                                      .color = palette::kInk,
                                      .outline = false,
                                      .align = TextAnchor::Left});
        SceneObject& s = Control(
            panel, {.name = rows[i].name, .size = {118, 61}, .offset = {250, y}, .sprite = "UI/Toggle_On"}, c,
            rows[i].flip);
        c.switches[i] = s.GetComponent<Image>();
    }
    root.SetActive(false);
    return c;
}

}  // namespace fm
