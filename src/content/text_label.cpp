#include "content/text_label.h"

#include <string>

#include "core/game_manager.h"
#include "core/texts.h"

namespace fm {

namespace {

class TextLabel : public Script {
  public:
    Ref<UIText> label;
    std::string key;
    // When it is first shown: a label that starts hidden (a bubble, a dialog) has its words before it
    // is drawn.
    void OnCreated() override {
        const GameManager* gm = GameManager::instance;
        if (!gm || !label || !Speaks(gm->language)) return;
        label->text = Tr(key);
    }
};

}  // namespace

void ShowText(UIText& label, std::string_view key) {
    auto& t = label.object().AddComponent<TextLabel>();
    t.label = label;
    t.key = key;
}

}  // namespace fm
