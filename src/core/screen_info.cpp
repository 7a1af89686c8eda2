#include "core/screen_info.h"

#include "audio/sound_manager.h"
#include "platform/ui.h"

void ScreenInfo::ShowInfo(std::string txt) {
    if (myTxt) myTxt->text = std::move(txt);
    object().SetActive(true);
}

void ScreenInfo::Close() {
    if (auto* SM = SoundManager::instance) SM->PlaySound(3);
    object().SetActive(false);
}
