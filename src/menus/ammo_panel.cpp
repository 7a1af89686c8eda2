#include "menus/ammo_panel.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/game_manager.h"
#include "core/icons.h"
#include "core/texts.h"
#include "menus/screen_upgrade.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {

// Truncated towards zero, kept within 0 .. INT_MAX: a multiplier set wrong never makes a level pay out.
int PriceOf(float price_index, int base) {
    const float p = price_index * static_cast<float>(base);
    // Written as a negated test so that NaN, which fails every ordered comparison, also ends up as
    // 0 instead of reaching the cast.
    if (!(p > 0.0f)) return 0;
    // Converting a float that does not fit in an int is undefined, so such products must stop
    // here.
    if (p >= 2147483520.0f) return INT_MAX;  // the largest float below 2^31
    return static_cast<int>(p);
}

void Show(const fm::Ref<fm::UIText>& label, bool shown) {
    if (label) label->object().SetActive(shown);
}

}  // namespace

AmmoTexts AmmoTextsFor(const GameManager& gm, int id, int L, const std::string& language) {
    if (!Speaks(language)) return {};
    const auto upgrade = [&](Slot s) {
        const int slot = SlotIndex(s);
        return slot < static_cast<int>(gm.upgradeArr.size()) ? gm.upgradeArr[static_cast<size_t>(slot)] : 0;
    };
    // "50 x 3": the damage of one and how many a mission carries.
    const auto times = [](int damage, int count) {
        return std::to_string(damage) + " x " + std::to_string(count);
    };
    switch (id) {
        case 0: {
            // Damage per second at the first rate of fire, whatever the pistol's upgrade level.
            const float d = static_cast<float>(TableAt(gm.gun_delay, 0)) *
                            static_cast<float>(TableAt(gm.gun_damage, L)) / 60.0f;
            return {Tr("equipment.gun.name", language),
                    Tr("equipment.gun.value", language, {{"v", std::to_string(static_cast<int>(d))}})};
        }
        case 1:
            return {Tr("equipment.machineGun.name", language),
                    Tr("equipment.machineGun.value", language,
                       {{"v", times(TableAt(gm.machine_damage, upgrade(Slot::MachineGun)), L * 10 + 10)}})};
        case 2:
            return {Tr("equipment.knives.name", language),
                    Tr("equipment.knives.value", language,
                       {{"v", times(TableAt(gm.knife_damage, upgrade(Slot::Knife)), L + 1)}})};
        case 3:
            return {Tr("equipment.dogs.name", language),
                    Tr("equipment.dogs.value", language,
                       {{"v", times(TableAt(gm.dog_damage, upgrade(Slot::Dog)), L + 1)}})};
        case 4:
            return {Tr("equipment.grenades.name", language),
                    Tr("equipment.grenades.value", language,
                       {{"v", times(TableAt(gm.grenade_damage, upgrade(Slot::Grenade)), L + 1)}})};
        case 7:
            return {Tr("equipment.health.name", language),
                    Tr("equipment.health.value", language, {{"v", std::to_string(TableAt(gm.hp, L))}})};
        default:
            return {};
    }
}

void AmmoPanel::OnFirstFrame() {
    GM = GameManager::instance;
    if (!GM) return;
    if (id <= 6) {
        const int* owned = SlotAt(GM->upgradeArr, id);
        if (!owned || *owned < 0) {  // the weapon is locked
            if (icon) icon->SetSprite(kLockedIcon);
            isAvaliable = false;
            if (btnBuy) btnBuy->SetSprite("BtnBuy3");
            if (priceObj) priceObj->SetActive(false);
            if (line) line->SetLocalScale({scale.x, scale.y, 0});
            Show(nameTxt, false);
            if (descriptionTxt) descriptionTxt->text = Tr("equipment.locked");
            Show(numTxt, false);
        } else if (icon) {
            icon->SetSprite(UpgradeIcon(id, *owned));  // the picture follows the weapon's upgrade level
        }
    }
    UpdateData();
}

void AmmoPanel::UpdateData() {
    if (!GM) return;
    int* stored = SlotAt(GM->pricesArr, ammoid);
    if (!isAvaliable) {
        // The price field keeps its old number here, so the stored -1 is what tells readers of
        // pricesArr that this row has no price.
        if (stored) *stored = -1;
        return;
    }
    const int* level = SlotAt(GM->ammoArr, ammoid);
    if (!level) return;
    const int L = *level;
    if (numTxt) numTxt->text = std::to_string(L + 1);
    price = PriceOf(price_index, TableAt(GM->priceSet_1, L));
    if (stored) *stored = price;
    if (priceNum) priceNum->text = std::to_string(price);
    if (price > GM->total_money || L >= maxLevel) {
        if (btnBuy) btnBuy->SetSprite("BtnBuy3");
        // Nothing more to buy: no price either (a level above the highest, from an odd save, too).
        if (L >= maxLevel && priceObj) priceObj->SetActive(false);
    } else if (btnBuy) {
        btnBuy->SetSprite("BtnBuy0");
    }
    // Level 6 of 15 gives 0.4. The clamp keeps a level outside the range from over- or
    // underfilling the bar, and a maxLevel of 0 shows it full without dividing by zero.
    scale.x =
        maxLevel > 0 ? std::clamp(static_cast<float>(L) / static_cast<float>(maxLevel), 0.0f, 1.0f) : 1.0f;
    if (line) line->SetLocalScale({scale.x, scale.y, 0});
    const AmmoTexts texts = AmmoTextsFor(*GM, id, L, GM->language);
    if (nameTxt) nameTxt->text = texts.name;
    if (descriptionTxt) descriptionTxt->text = texts.description;
}

void AmmoPanel::Buy() {
    if (!isAvaliable || !GM) return;
    ScreenUpgrade* screen = ScreenUpgrade::Current();
    if (screen && screen->isQuite) return;
    const uint64_t frame = fm::Time::frameCount();
    if (frame == boughtInFrame_) return;
    int* level = SlotAt(GM->ammoArr, ammoid);
    if (!level || *level >= maxLevel || price < 0 || GM->total_money < price) return;
    boughtInFrame_ = frame;
    GM->total_money -= price;
    *level += 1;
    if (screen)
        screen->UpdateDAta();
    else
        UpdateData();
    // Saved in the frame it is bought: quitting the game at any moment keeps it.
    GM->SaveData();
}
