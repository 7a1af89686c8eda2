#include "ads/house_advert.h"

#include <string>
#include <vector>

#include "ads/app_settings.h"
#include "core/game_manager.h"

namespace {

// The poster's plate, in the interface language of the moment.
std::vector<std::string> Caption() {
    const bool ru = GameManager::instance && GameManager::instance->language == "RU";
    if (ru) return {"Вперёд, марш!", "Двадцать миссий, один солдат. Играй сейчас!"};
    return {"Forward March", "Twenty missions, one soldier. Play now!"};
}

}  // namespace

std::unique_ptr<fm::AdvertService> MakeAdvertService(bool offline) {
    if (offline) return std::make_unique<fm::OfflineAdverts>();
    fm::HouseAdverts::Look look;
    look.picture = "Ads/HouseAd";
    look.closeSprite = "UI/BtnClose";
    look.caption = Caption;
    look.loadSeconds = AppSettings::Current().houseAdvertLoadSeconds;
    return std::make_unique<fm::HouseAdverts>(look);
}
