#include "menus/dialog_upgrade.h"

#include <cstdio>

#include "core/game_manager.h"
#include "core/icons.h"
#include "core/texts.h"
#include "menus/btn_upgrade.h"
#include "platform/ui.h"

namespace {

// An armour share as a percentage: the single-precision product, without trailing zeros (0.1 shows 10).
std::string Percent(float share) {
    char text[32];
    // A share of 0.125 gives "12.5".
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(share * 100.0f));
    return text;
}

std::string ValueOf(const GameManager& gm, Slot slot, int level) {
    switch (slot) {
        case Slot::Gun:
            return std::to_string(TableAt(gm.gun_delay, level));
        case Slot::MachineGun:
            return std::to_string(TableAt(gm.machine_damage, level));
        case Slot::Knife:
            return std::to_string(TableAt(gm.knife_damage, level));
        case Slot::Dog:
            return std::to_string(TableAt(gm.dog_damage, level));
        case Slot::Grenade:
            return std::to_string(TableAt(gm.grenade_damage, level));
        case Slot::LightArmour:
            return Percent(TableAt(gm.bullet_protection, level));
        case Slot::HeavyArmour:
            break;
    }
    return Percent(TableAt(gm.explosion_protection, level));
}

}  // namespace

UpgradeTexts UpgradeTextsFor(const GameManager& gm, int id, int level, const std::string& language) {
    if (id < SlotIndex(Slot::Gun) || id > SlotIndex(Slot::HeavyArmour) || !Speaks(language)) return {};
    const Slot slot = static_cast<Slot>(id);
    const std::string n = std::to_string(level + 1), v = ValueOf(gm, slot, level);
    const auto texts = [&](std::string_view name, std::string_view value) -> UpgradeTexts {
        return {FillText(name, {{"n", n}}), FillText(value, {{"v", v}})};
    };
    switch (slot) {
        case Slot::Gun:
            return texts(Tr("upgrade.gun.name", language), Tr("upgrade.gun.value", language));
        case Slot::MachineGun:
            return texts(Tr("upgrade.machineGun.name", language), Tr("upgrade.machineGun.value", language));
        case Slot::Knife:
            return texts(Tr("upgrade.knife.name", language), Tr("upgrade.knife.value", language));
        case Slot::Dog:
            return texts(Tr("upgrade.dog.name", language), Tr("upgrade.dog.value", language));
        case Slot::Grenade:
            return texts(Tr("upgrade.grenade.name", language), Tr("upgrade.grenade.value", language));
        case Slot::LightArmour:
            return texts(Tr("upgrade.lightArmour.name", language), Tr("upgrade.lightArmour.value", language));
        case Slot::HeavyArmour:
            break;
    }
    return texts(Tr("upgrade.heavyArmour.name", language), Tr("upgrade.heavyArmour.value", language));
}

void DialogUpgrade::Open(int id, int level, std::string _txt, fm::Ref<fm::SceneObject> _btn) {
    if (!GM) GM = GameManager::instance;
    if (!GM) return;
    _level = level;
    isOpen = true;
    if (priceNum) priceNum->text = std::move(_txt);
    btn = _btn;
    const UpgradeTexts texts = UpgradeTextsFor(*GM, id, level, GM->language);
    if (nameTxt) nameTxt->text = texts.name;
    if (descriptionTxt) descriptionTxt->text = texts.description;
    if (icon) icon->SetSprite(UpgradeIcon(id, level));
    const int* owned = SlotAt(GM->upgradeArr, id);
    if (owned && level == *owned + 1) {
        if (btnBuyOb) btnBuyOb->SetActive(true);
        if (btnBuy) btnBuy->SetSprite(GM->stars < level + 1 ? "BtnBuy2" : "BtnBuy1");
    } else if (btnBuyOb) {
        btnBuyOb->SetActive(false);  // bought already, or not the next level
    }
    if (ownedTxt) {
        const bool has = owned && level <= *owned;
        ownedTxt->object().SetActive(has);
        if (has) ownedTxt->text = Tr("upgrade.owned");
    }
    object().SetActive(true);
    object().SetAsLastSibling();
}

void DialogUpgrade::Buy() {
    if (!isOpen || !GM || GM->stars < _level + 1) return;
    // If the button's object is gone by now, nothing is bought and the dialog still closes.
    if (fm::SceneObject* b = btn.get())
        if (auto* upgrade = b->GetComponent<BtnUpgrade>()) upgrade->Buy();
    Close();
}

void DialogUpgrade::Close() {
    isOpen = false;
    object().SetActive(false);
}
