#include "core/screen_info.h"

#include "audio/sound_manager.h"
#include "platform/ui.h"

namespace {
// Skips UTF-8 continuation bytes, so a two-byte Cyrillic letter counts once.
size_t Characters(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

void ScreenInfo::ShowInfo(std::string txt) {
    if (myTxt) {
        // Taken once, before any shrinking, so repeated long messages don't shrink further.
        if (fontSize_ == 0) fontSize_ = myTxt->fontSize;
        myTxt->fontSize = Characters(txt) > kLongMessage ? fontSize_ * 0.7f : fontSize_;
        myTxt->text = std::move(txt);
    }
    object().SetActive(true);
}

void ScreenInfo::Close() {
    Click();
    object().SetActive(false);
}
