#include "menus/screen_upgrade.h"

#include <string>

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/scene_guard.h"
#include "core/state_dump.h"
#include "menus/ammo_panel.h"
#include "menus/shop_leave.h"
#include "menus/shop_looks.h"
#include "platform/engine.h"
#include "platform/ui.h"

void ScreenUpgrade::OnCreated() {
    if (NoGameManager(*this)) return;
}

void ScreenUpgrade::OnFirstFrame() {
    GM = GameManager::instance;
    if (GM && moneyNum) moneyNum->text = std::to_string(GM->total_money);
}

void ScreenUpgrade::UpdateDAta() {
    if (!GM) return;
    if (moneyNum) moneyNum->text = std::to_string(GM->total_money);
    // A shorter array simply ends the loop early, and an empty reference is skipped without
    // stopping the rows after it.
    for (size_t i = 0; i < ammPanelArr.size() && i < 6; ++i)
        if (AmmoPanel* row = ammPanelArr[i].get()) row->UpdateData();
}

void ScreenUpgrade::Quit() {
    LeaveShop(GM, isQuite);
}

ScreenUpgrade* ScreenUpgrade::Current() {
    return ShopOnMainCamera<ScreenUpgrade>();
}

// ---- what --dump-state shows of it: what every row shows (null for a part that is hidden)

namespace {

nlohmann::json ShownText(const fm::Ref<fm::UIText>& label) {
    // Null marks a missing or hidden label; a visible label without text gives an empty string, so
    // the dump tells the two apart.
    if (!label || !label->object().activeInHierarchy()) return nullptr;
    return label->text;
}

const StateContributor kDump("ScreenUpgrade", [](nlohmann::json& out) {
    const ScreenUpgrade* screen = ScreenUpgrade::Current();
    if (!screen) return;
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& ref : screen->ammPanelArr) {
        const AmmoPanel* p = ref.get();
        if (!p) continue;
        const bool priceShown = p->priceObj && p->priceObj->activeInHierarchy();
        rows.push_back({{"object", p->object().name},
                        {"id", p->id},
                        {"ammoid", p->ammoid},
                        {"isAvaliable", p->isAvaliable},
                        {"icon", p->icon && p->icon->sprite ? p->icon->sprite->path : ""},
                        {"nameTxt", ShownText(p->nameTxt)},
                        {"descriptionTxt", ShownText(p->descriptionTxt)},
                        {"numTxt", ShownText(p->numTxt)},
                        {"priceNum", priceShown ? ShownText(p->priceNum) : nullptr},
                        {"price", p->price},
                        {"btnBuy", p->btnBuy && p->btnBuy->sprite ? p->btnBuy->sprite->path : ""},
                        {"bar", p->line ? JsonFloat(p->line->localScale().x) : 0.0},
                        {"look", screen->GM ? LookName(AmmoLookOf(*screen->GM, *p)) : ""}});
    }
    out["ScreenUpgrade"] = {{"moneyNum", screen->moneyNum ? screen->moneyNum->text : ""},
                            {"isQuite", screen->isQuite},
                            {"rows", rows}};
});

}  // namespace
