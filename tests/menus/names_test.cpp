// The naming rule of the menus' scene objects: an object that a script's field refers to is named after
// the field (entries of a list field with their index), before the rule of one object per class.
#include <string>
#include <vector>

#include "core/screen_info.h"
#include "menus/ammo_panel.h"
#include "menus/dialog_upgrade.h"
#include "menus/screen_settings.h"
#include "menus/screen_shop.h"
#include "menus/screen_upgrade.h"
#include "shops_fixture.h"

namespace {

// A reference to a scene object has the name itself, while one to a component reaches it through
// object(). The branch is chosen at compile time, so the line that does not fit T is never
// instantiated. An empty reference gives "(empty)", which fails the comparison as text instead of
// dereferencing null.
template <class T>
std::string NameOf(const fm::Ref<T>& ref) {
    if constexpr (std::is_same_v<T, fm::SceneObject>)
        return ref ? ref->name : "(empty)";
    else
        return ref ? ref->object().name : "(empty)";
}

struct Names : ShopFixture {
    // Each field's object by its name, as "field: object name".
    static std::vector<std::string> Pairs(const std::vector<std::pair<std::string, std::string>>& got) {
        std::vector<std::string> out;
        for (const auto& [field, name] : got) out.push_back(field + ": " + name);
        return out;
    }
    // Pairs and Expected build lists of the same form, so one EXPECT_EQ covers a whole screen and
    // a failure tells which field is off. A right entry reads "helic: helic" on both sides; an
    // unset one reads "helic: (empty)" on the left.
    static std::vector<std::string> Expected(const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        for (const std::string& f : fields) out.push_back(f + ": " + f);
        return out;
    }
};

TEST_F(Names, ObjectsAFieldRefersToAreNamedAfterTheField) {
    NewGame(1, 100);
    // NewGame changes the progress while the map is already up, so the map is entered again before
    // the references below are taken.
    Reopen();
    const ScreenSettings& settings = *Named("ScreenSettings").GetComponent<ScreenSettings>();
    const ScreenMap& m = map();
    std::vector<std::pair<std::string, std::string>> got = {
        {"screenReset", NameOf(settings.screenReset)},
        {"musSlider", NameOf(settings.musSlider)},
        {"soundSlider", NameOf(settings.soundSlider)},
        {"screenInfo", NameOf(gm().screenInfo)},
        {"blackScreen", NameOf(gm().blackScreen)},
        {"helic", NameOf(m.helic)},
        {"indic1", NameOf(m.indic1)},
        {"indic2", NameOf(m.indic2)},
        {"numStarsTxt", NameOf(m.numStarsTxt)},
        {"nameTxt", NameOf(m.nameTxt)},
    };
    std::vector<std::string> fields = {"screenReset", "musSlider", "soundSlider", "screenInfo",
                                       "blackScreen", "helic",     "indic1",      "indic2",
                                       "numStarsTxt", "nameTxt"};
    // Both lists grow from the same index, so the check holds for a list of whatever length: entry
    // 0 must be called "btnsArr0".
    for (size_t i = 0; i < m.btnsArr.size(); ++i) {
        got.push_back({"btnsArr" + std::to_string(i), NameOf(m.btnsArr[i])});
        fields.push_back("btnsArr" + std::to_string(i));
    }
    EXPECT_EQ(Pairs(got), Expected(fields));

    // From here the map's references are not used again; the names taken from them were copied
    // into strings.
    Open("Upgrade");
    const ScreenShop& shop = *Named("ScreenShop").GetComponent<ScreenShop>();
    EXPECT_EQ(Pairs({{"dialog", NameOf(shop.dialog)}, {"starsNum", NameOf(shop.starsNum)}}),
              Expected({"dialog", "starsNum"}));

    Open("Ammo");
    const ScreenUpgrade& ammo = *Named("ScreenUpgrade").GetComponent<ScreenUpgrade>();
    got = {{"moneyNum", NameOf(ammo.moneyNum)}};
    fields = {"moneyNum"};
    for (size_t i = 0; i < ammo.ammPanelArr.size(); ++i) {
        got.push_back({"ammPanelArr" + std::to_string(i), NameOf(ammo.ammPanelArr[i])});
        fields.push_back("ammPanelArr" + std::to_string(i));
    }
    EXPECT_EQ(Pairs(got), Expected(fields));
}

}  // namespace
