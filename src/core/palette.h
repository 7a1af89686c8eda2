// The kit's colours, one definition each, as assets/art/README.md names them. Content takes its
// colours from here; a colour that is not in the style guide needs a reason where it is used.
#pragma once

#include "platform/math.h"

namespace fm::palette {

constexpr Color kInk = Color::Rgb(0x1E2118);         // outlines; body text on paper
constexpr Color kOliveDark = Color::Rgb(0x34421F);   // panel frames, captions on paper
constexpr Color kOlive = Color::Rgb(0x566B34);       // hero uniform, olive buttons
constexpr Color kOliveLight = Color::Rgb(0x7A9146);  // grass, header plates
constexpr Color kOlivePale = Color::Rgb(0xA3B86C);   // gloss on olive light
constexpr Color kKhaki = Color::Rgb(0xBFA872);       // mission buttons, paper shadow
constexpr Color kSand = Color::Rgb(0xE2D2A2);        // panel and map paper
constexpr Color kSandLight = Color::Rgb(0xF0E4C0);   // highlights on sand
constexpr Color kBrown = Color::Rgb(0x7A5230);       // wood, belts, earth
constexpr Color kBrownDark = Color::Rgb(0x4E3420);   // boots, deep earth
constexpr Color kBrownLight = Color::Rgb(0xA0723F);  // wood highlight
constexpr Color kSteelDark = Color::Rgb(0x3C454B);   // gun metal
constexpr Color kSteel = Color::Rgb(0x6B777E);       // metal parts, enemy helmet
constexpr Color kSteelLight = Color::Rgb(0xA3AFB5);  // metal highlights
constexpr Color kGoldDark = Color::Rgb(0xC07A1A);    // shadow on gold
constexpr Color kGold = Color::Rgb(0xF2B33A);        // money, stars, slider fill
constexpr Color kGoldLight = Color::Rgb(0xFFDB73);   // money and star counters
constexpr Color kRedDark = Color::Rgb(0x8C2218);     // lip of red buttons
constexpr Color kRed = Color::Rgb(0xC9392B);         // alerts, close button, markers
constexpr Color kRedLight = Color::Rgb(0xE86A50);    // highlight on red
constexpr Color kHurt = Color::Rgb(0xFF4D3A);        // damage the hero takes: his numbers, the screen's edge
constexpr Color kOrange = Color::Rgb(0xE8702A);      // explosions
constexpr Color kOffWhite = Color::Rgb(0xF6F0DE);    // icon glyphs, captions on buttons and dark bars
constexpr Color kWhite = Color::Rgb(0xFFFFFF);       // only the tintable solid fill

}  // namespace fm::palette
