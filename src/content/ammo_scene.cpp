// "Ammo": the equipment screen. Six cards, two by three, one per equipment slot in slot order: pistol
// damage, health, knives, machine-gun rounds, dogs, grenades. A card shows the icon, the name, what the
// level gives, the level on a badge and as a bar, the price of the next level and the buy button.
#include <string>

#include "content/scenes.h"
#include "content/shop_frame.h"
#include "content/text_label.h"
#include "core/game_manager.h"
#include "core/texts.h"
#include "menus/ammo_panel.h"
#include "menus/screen_upgrade.h"
#include "menus/shop_looks.h"

namespace fm {

namespace {

// The rows' kinds by equipment slot: the battle reads each slot as this kind.
struct Row {
    int id, ammoid;
};
constexpr Row kRows[] = {{0, 0}, {7, 1}, {2, 2}, {1, 3}, {3, 4}, {4, 5}};
constexpr Vec2 kCard{900, 270};
constexpr Vec2 kPitch{930, 300};

// Each card in the look of where its row stands: a locked row dimmed, a row at its top level with a star
// where the price was, a next level too dear with its price in red.
class AmmoLook : public Script {
  public:
    Ref<AmmoPanel> row;
    Ref<Image> card;
    Ref<SceneObject> top;

    void OnFrame() override {
        const GameManager* gm = GameManager::instance;
        AmmoPanel* p = row.get();
        if (!gm || !p) return;
        const ItemLook look = AmmoLookOf(*gm, *p);
        if (card) card->color = look == ItemLook::Locked ? Color{0.7f, 0.7f, 0.68f, 1} : Color::White();
        if (top) top->SetActive(look == ItemLook::TopLevel);
        if (p->priceNum) p->priceNum->color = look == ItemLook::TooDear ? palette::kRed : palette::kInk;
    }
};

AmmoPanel& BuildRow(SceneObject& parent, const Row& row, Vec2 at) {
    SceneObject& card =
        UIElement("ammPanelArr" + std::to_string(row.ammoid), parent, {.size = kCard, .offset = at});
    Image& cardImage = AddImage(card, "Shop/Card");
    auto& p = card.AddComponent<AmmoPanel>();
    p.id = row.id;
    p.ammoid = row.ammoid;

    SceneObject& icon = UIElement("icon", card, {.size = {172, 172}, .offset = {-334, 0}});
    p.icon = AddImage(icon, row.id == 7 ? "Icons/Icon_7_0" : "");
    p.nameTxt = Caption(card, {.name = "nameTxt",
                               .size = {420, 52},
                               .offset = {-26, 80},
                               .color = palette::kInk,
                               .outline = false,
                               .align = TextAnchor::Left});
    p.descriptionTxt = Caption(card, {.name = "descriptionTxt",
                                      .size = {460, 84},
                                      .offset = {-6, 14},
                                      .font = 26,
                                      .color = palette::kInk,
                                      .bold = false,
                                      .outline = false,
                                      .align = TextAnchor::Left});
    // The level bar: a trough, the gold fill scaled from its left end, and the dividers over it.
    SceneObject& trough = UIElement("Bar", card, {.size = {380, 30}, .offset = {-46, -66}});
    AddImage(trough, "Shop/BarBack").raycastTarget = false;
    SceneObject& fill = UIElement(
        "line", trough, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .size = {372, 22}, .offset = {4, 0}});
    AddImage(fill, "UI/BarFill").raycastTarget = false;
    fill.SetLocalScale({0, 1, 0});
    p.line = fill;
    AddImage(UIElement("Ticks", trough, {.size = {372, 22}}), "Shop/BarTicks").raycastTarget = false;

    SceneObject& badge = UIElement("numTxt", card, {.size = {92, 92}, .offset = {325, 66}});
    AddImage(badge, "Shop/LevelBadge").raycastTarget = false;
    p.numTxt = AddText(badge, {.font = 38});
    // What the number on the badge counts: the row's level.
    ShowText(Caption(badge, {.name = "levelWord", .size = {92, 24}, .offset = {0, -27}, .font = 17}),
             TextKey("equipment.level"));

    SceneObject& price = UIElement("priceObj", card, {.size = {210, 56}, .offset = {325, -2}});
    AddImage(UIElement("Coin", price, {.size = {50, 50}, .offset = {-76, 0}}), "UI/IconCoin").raycastTarget =
        false;
    p.priceNum = Caption(price, {.name = "priceNum",
                                 .size = {150, 56},
                                 .offset = {30, 0},
                                 .font = 36,
                                 .color = palette::kInk,
                                 .outline = false,
                                 .align = TextAnchor::Left});
    p.priceObj = price;
    SceneObject& buy = Control(card,
                               {.name = "AmmoPanel.Buy" + std::to_string(row.ammoid),
                                .size = {200, 88},
                                .offset = {325, -74},
                                .sprite = "BtnBuy3"},
                               p, &AmmoPanel::Buy);
    p.btnBuy = buy.GetComponent<Image>();
    SceneObject& top = UIElement("topLevel", card, {.size = {96, 72}, .offset = {325, -2}});
    AddImage(top, "Shop/TopLevel").raycastTarget = false;
    top.SetActive(false);
    auto& look = card.AddComponent<AmmoLook>();
    look.row = p;
    look.card = cardImage;
    look.top = top;
    return p;
}

}  // namespace

void BuildAmmoScene() {
    ScreenUpgrade* screen = nullptr;
    const ShopFrame frame = BuildShopScreen<ScreenUpgrade>(
        "ScreenUpgrade",
        {.title = TextKey("map.equipment"), .counterIcon = "UI/IconCoin", .counterName = "moneyNum"}, screen,
        &ScreenUpgrade::Quit);
    screen->moneyNum = *frame.counter;
    SceneObject& rows =
        UIElement("Rows", *frame.canvas,
                  {.size = {kPitch.x * 2, kPitch.y * 3}, .offset = {0, -kShopTopBar * 0.5f + 10}});
    int i = 0;
    for (const Row& row : kRows) {
        const Vec2 at{kPitch.x * ((i % 2) - 0.5f), kPitch.y * (1.0f - static_cast<float>(i / 2))};
        screen->ammPanelArr.push_back(BuildRow(rows, row, at));
        ++i;
    }
}

}  // namespace fm
