#include "content/shop_frame.h"

#include "core/game_manager.h"
#include "core/texts.h"

namespace fm {

namespace {

// The title in the language of the game; the scene is built anew after every change of language.
class ShopTitle : public Script {
  public:
    Ref<UIText> label;
    std::string key;
    void OnFirstFrame() override {
        const GameManager* gm = GameManager::instance;
        if (!gm || !label || !Speaks(gm->language)) return;
        label->text = Tr(key);
    }
};

}  // namespace

ShopFrame BuildShopFrame(const ShopFrameOptions& o) {
    SceneObject& canvas = CanvasRoot("Canvas", 0);
    AddImage(UIFill("Background", canvas), "Shop/Background").raycastTarget = false;
    SceneObject& bar = Strip("TopBar", canvas, 1, kShopTopBar);
    AddImage(bar, "Map/TopBar").raycastTarget = false;

    UIText& title = Caption(canvas, {.name = "Title",
                                     .anchor = {0.5f, 1},
                                     .size = {760, 80},
                                     .offset = {0, -kShopTopBar * 0.5f},
                                     .font = 48});
    auto& t = canvas.AddComponent<ShopTitle>();
    t.label = title;
    t.key = o.title;

    SceneObject& icon = UIElement(
        "Icon", canvas, {.anchor = {1, 1}, .size = {72, 72}, .offset = {-300, -kShopTopBar * 0.5f}});
    AddImage(icon, o.counterIcon).raycastTarget = false;
    UIText& counter = Caption(canvas, {.name = o.counterName,
                                       .text = "0",
                                       .anchor = {1, 1},
                                       .size = {220, 64},
                                       .offset = {-142, -kShopTopBar * 0.5f},
                                       .color = palette::kGoldLight,
                                       .align = TextAnchor::Left});
    return {&canvas, &counter};
}

}  // namespace fm
