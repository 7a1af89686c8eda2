// "Upgrade": the upgrade screen. Seven columns, one per upgrade slot (pistol, machine gun, knife, dog,
// grenade, light and heavy armour), each with its four levels from the top down; every level is a
// button with its icon and, until bought, its price in stars. A press opens the details dialog.
#include <cmath>
#include <string>
#include <string_view>

#include "content/scenes.h"
#include "content/shop_frame.h"
#include "content/text_label.h"
#include "core/game_manager.h"
#include "core/texts.h"
#include "menus/btn_upgrade.h"
#include "menus/dialog_upgrade.h"
#include "menus/screen_shop.h"
#include "menus/shop_looks.h"

namespace fm {

namespace {

constexpr int kSlots = 7, kLevels = 4;
constexpr float kColumnPitch = 250, kRowPitch = 210;
constexpr float kColumnName = 64;  // the slot's name across the column's top
// The slots' names, by slot.
constexpr std::string_view kColumnNames[] = {
    TextKey("upgrade.column.gun"),        TextKey("upgrade.column.machineGun"),
    TextKey("upgrade.column.knife"),      TextKey("upgrade.column.dog"),
    TextKey("upgrade.column.grenade"),    TextKey("upgrade.column.lightArmour"),
    TextKey("upgrade.column.heavyArmour")};
constexpr Vec2 kColumn{220, 900};

// Each button in the look of where it stands: bought (a tick), ready to buy (a gold glow behind it, its
// price gold), too dear (its price red), or beyond the slot's next level (dimmed). It follows every
// purchase at once.
class UpgradeLook : public Script {
  public:
    Ref<BtnUpgrade> button;
    Ref<Image> glow;
    Ref<SceneObject> owned;

    void OnFrame() override {
        const GameManager* gm = GameManager::instance;
        BtnUpgrade* b = button.get();
        if (!gm || !b) return;
        const ItemLook look = UpgradeLookOf(*gm, b->id, b->level);
        if (owned) owned->SetActive(look == ItemLook::Owned);
        if (glow) {
            glow->object().SetActive(look == ItemLook::Buyable);
            glow->color.a = 0.75f + 0.25f * std::sin(Time::unscaledTime() * 4.0f);
        }
        if (b->img)
            b->img->color = look == ItemLook::Locked ? Color{0.62f, 0.62f, 0.6f, 0.85f} : Color::White();
        if (b->priceNum)
            b->priceNum->color = look == ItemLook::TooDear  ? palette::kRedLight
                                 : look == ItemLook::Locked ? palette::kSteelLight
                                                            : palette::kGoldLight;
    }
};

void BuildButton(SceneObject& column, int slot, int level) {
    const float y = kColumn.y * 0.5f - kColumnName - kRowPitch * (static_cast<float>(level) + 0.5f);
    SceneObject& glow =
        UIElement("ready" + std::to_string(level), column, {.size = {196, 196}, .offset = {0, y + 22}});
    Image& glowImage = AddImage(glow, "Shop/Ready");
    glowImage.raycastTarget = false;
    SceneObject& b = UIElement("BtnUpgrade" + std::to_string(slot) + "_" + std::to_string(level), column,
                               {.size = {150, 150}, .offset = {0, y + 22}});
    auto& up = b.AddComponent<BtnUpgrade>();
    up.id = slot;
    up.level = level;
    up.img = AddImage(b, "");
    Bind(b, up, &BtnUpgrade::Press);
    // The price under the icon: a dark tag with the number, the star on its left end.
    SceneObject& num = UIElement("num", b, {.size = {116, 46}, .offset = {16, -100}});
    AddImage(num, "Shop/PriceTag");
    up.priceNum = Caption(
        num,
        {.name = "priceNum", .size = {80, 46}, .offset = {10, 1}, .font = 34, .color = palette::kGoldLight});
    up.num = num;
    SceneObject& star = UIElement("star", b, {.size = {52, 52}, .offset = {-40, -100}});
    AddImage(star, "UI/IconStar");
    up.star = star;
    SceneObject& tick = UIElement("owned", b, {.size = {56, 56}, .offset = {58, 58}});
    AddImage(tick, "Shop/Owned").raycastTarget = false;
    auto& look = b.AddComponent<UpgradeLook>();
    look.button = up;
    look.glow = glowImage;
    look.owned = tick;
}

DialogUpgrade& BuildDialog(SceneObject& canvas) {
    SceneObject& root = UIFill("dialog", canvas);
    AddImage(root, "UI/White", Color{0.05f, 0.06f, 0.04f, 0.66f});  // keeps presses from the buttons
    auto& d = root.AddComponent<DialogUpgrade>();
    TakeBack(root, d, &DialogUpgrade::Close);
    SceneObject& panel = UIElement("Panel", root, {.size = {960, 680}});
    AddImage(panel, "UI/Panel");
    d.nameTxt = Caption(panel, {.name = "nameTxt", .size = {740, 70}, .offset = {0, 286}, .font = 44});
    Control(panel,
            {.name = "DialogUpgrade.Close", .size = {88, 88}, .offset = {428, 290}, .sprite = "UI/BtnClose"},
            d, &DialogUpgrade::Close);

    SceneObject& icon = UIElement("icon", panel, {.size = {260, 260}, .offset = {-250, 52}});
    d.icon = AddImage(icon, "");
    d.icon->raycastTarget = false;
    d.descriptionTxt = Caption(panel, {.name = "descriptionTxt",
                                       .size = {470, 240},
                                       .offset = {175, 52},
                                       .font = 36,
                                       .color = palette::kInk,
                                       .bold = false,
                                       .outline = false,
                                       .align = TextAnchor::Left});
    // The price under the icon, and the buy button beside it.
    SceneObject& star = UIElement("star", panel, {.size = {64, 64}, .offset = {-300, -196}});
    AddImage(star, "UI/IconStar").raycastTarget = false;
    d.priceNum = Caption(panel, {.name = "priceNum",
                                 .size = {140, 64},
                                 .offset = {-186, -194},
                                 .font = 52,
                                 .color = palette::kInk,
                                 .outline = false,
                                 .align = TextAnchor::Left});
    SceneObject& buy = Control(
        panel, {.name = "DialogUpgrade.Buy", .size = {260, 114}, .offset = {175, -192}, .sprite = "BtnBuy1"},
        d, &DialogUpgrade::Buy);
    d.btnBuy = buy.GetComponent<Image>();
    d.btnBuyOb = buy;
    // Where the buy button would be, for a level owned.
    d.ownedTxt = Caption(panel, {.name = "ownedTxt",
                                 .size = {300, 80},
                                 .offset = {175, -192},
                                 .font = 44,
                                 .color = palette::kOlive,
                                 .outline = false});
    d.ownedTxt->object().SetActive(false);
    root.SetActive(false);
    return d;
}

}  // namespace

void BuildUpgradeScene() {
    ScreenShop* shop = nullptr;
    const ShopFrame frame = BuildShopScreen<ScreenShop>(
        "ScreenShop",
        {.title = TextKey("map.upgrade"), .counterIcon = "UI/IconStar", .counterName = "starsNum"}, shop,
        &ScreenShop::Quit);
    shop->starsNum = *frame.counter;
    SceneObject& canvas = *frame.canvas;

    // The grid fills the canvas below the top bar.
    SceneObject& grid =
        UIElement("Upgrades", canvas,
                  {.size = {kColumnPitch * kSlots, kColumn.y}, .offset = {0, -kShopTopBar * 0.5f + 10}});
    for (int slot = 0; slot < kSlots; ++slot) {
        SceneObject& column = UIElement("Column" + std::to_string(slot), grid,
                                        {.size = kColumn, .offset = {kColumnPitch * (slot - 3.0f), 0}});
        AddImage(column, "Shop/Column").raycastTarget = false;
        ShowText(Caption(column, {.name = "columnName",
                                  .size = {kColumn.x - 16, kColumnName - 8},
                                  .offset = {0, kColumn.y * 0.5f - kColumnName * 0.5f - 2},
                                  .font = 26,
                                  .color = palette::kSand}),
                 kColumnNames[slot]);
        for (int level = 0; level < kLevels; ++level) BuildButton(column, slot, level);
    }
    shop->dialog = BuildDialog(canvas);
}

}  // namespace fm
