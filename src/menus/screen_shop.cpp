#include "menus/screen_shop.h"

#include <string>

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/scene_guard.h"
#include "core/state_dump.h"
#include "menus/btn_upgrade.h"
#include "menus/dialog_upgrade.h"
#include "menus/shop_leave.h"
#include "menus/shop_looks.h"
#include "platform/engine.h"
#include "platform/ui.h"

void ScreenShop::OnCreated() {
    if (NoGameManager(*this)) return;
}

void ScreenShop::OnFirstFrame() {
    GM = GameManager::instance;
    UpdateStars();
}

void ScreenShop::UpdateStars() {
    if (GM && starsNum) starsNum->text = std::to_string(GM->stars);
}

void ScreenShop::Quit() {
    LeaveShop(GM, isQuite);
}

ScreenShop* ScreenShop::Current() {
    return ShopOnMainCamera<ScreenShop>();
}

// ---- what --dump-state shows of it: what every button and the dialog show

namespace {

// A missing image and an image without a sprite both give an empty path.
std::string PictureOf(const fm::Ref<fm::Image>& image) {
    return image && image->sprite ? image->sprite->path : "";
}
bool Shown(const fm::Ref<fm::SceneObject>& o) {
    return o && o->activeInHierarchy();
}
std::string TextOf(const fm::Ref<fm::UIText>& label) {
    return label ? label->text : "";
}

const StateContributor kDump("ScreenShop", [](nlohmann::json& out) {
    const ScreenShop* shop = ScreenShop::Current();
    if (!shop) return;
    nlohmann::json buttons = nlohmann::json::object();
    for (fm::SceneObject* o : fm::Engine::Current().AllObjects())
        if (const auto* b = o->GetComponent<BtnUpgrade>())
            buttons[o->name] = {
                {"id", b->id},
                {"level", b->level},
                {"picture", PictureOf(b->img)},
                {"price", TextOf(b->priceNum)},
                {"priceShown", Shown(b->num)},
                {"look", shop->GM ? LookName(UpgradeLookOf(*shop->GM, b->id, b->level)) : ""}};
    nlohmann::json screen = {
        {"starsNum", TextOf(shop->starsNum)}, {"isQuite", shop->isQuite}, {"buttons", buttons}};
    if (const DialogUpgrade* d = shop->dialog.get())
        screen["dialog"] = {
            {"isOpen", d->isOpen},
            {"nameTxt", TextOf(d->nameTxt)},
            {"descriptionTxt", TextOf(d->descriptionTxt)},
            {"priceNum", TextOf(d->priceNum)},
            {"icon", PictureOf(d->icon)},
            {"buy", Shown(d->btnBuyOb) ? nlohmann::json(PictureOf(d->btnBuy)) : nlohmann::json()}};
    out["ScreenShop"] = screen;
});

}  // namespace
