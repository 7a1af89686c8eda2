// The kinds of trigger area in a battle and the kinds each meets: exactly the contacts a script answers,
// so the engine never looks at a pair no one handles (a crowd of enemies standing in each other's boxes).
// The blasts' overlap queries see every kind, as they always did.
#pragma once

#include <cstdint>

#include "platform/trigger.h"

namespace fm {

// One bit each. The engine's default kind (the first bit) is left out: an area the content forgot to give
// a kind meets none of these.
enum class AreaKind : uint32_t {
    Hero = 1u << 1,       // the live barrier strikes him
    Enemy = 1u << 2,      // the crosshair's hits, the hero's thrown knife, his dogs' bites
    Crosshair = 1u << 3,  // hits enemies and boxes
    Knife = 1u << 4,      // the hero's thrown knife: enemies and switch boxes
    Dog = 1u << 5,        // bites enemies
    Blast = 1u << 6,      // a grenade, barrel or mine in flight: meets nothing; its burst asks a query
    Box = 1u << 7,        // the crosshair's hits
    SwitchBox = 1u << 8,  // the thrown knife switches its barrier off
    Barrier = 1u << 9,    // strikes the hero
};

constexpr uint32_t Bits(AreaKind k) {
    return static_cast<uint32_t>(k);
}

// The kinds an area of kind `k` meets.
constexpr uint32_t MeetsOf(AreaKind k) {
    using K = AreaKind;
    switch (k) {
        case K::Hero:
            return Bits(K::Barrier);
        case K::Enemy:
            return Bits(K::Crosshair) | Bits(K::Knife) | Bits(K::Dog);
        case K::Crosshair:
            return Bits(K::Enemy) | Bits(K::Box);
        case K::Knife:
            return Bits(K::Enemy) | Bits(K::SwitchBox);
        case K::Dog:
            return Bits(K::Enemy);
        case K::Blast:
            return 0;
        case K::Box:
            return Bits(K::Crosshair);
        case K::SwitchBox:
            return Bits(K::Knife);
        case K::Barrier:
            return Bits(K::Hero);
    }
    return 0;
}

// Meeting goes both ways: a kind that meets another which does not meet it back would never meet it.
constexpr bool MeetingIsMutual() {
    for (uint32_t a = Bits(AreaKind::Hero); a <= Bits(AreaKind::Barrier); a <<= 1)
        for (uint32_t b = Bits(AreaKind::Hero); b <= Bits(AreaKind::Barrier); b <<= 1)
            if (((MeetsOf(AreaKind{a}) & b) != 0) != ((MeetsOf(AreaKind{b}) & a) != 0)) return false;
    return true;
}
static_assert(MeetingIsMutual());

// Gives `area` its kind and what that kind meets.
inline void SetAreaKind(TriggerArea& area, AreaKind k) {
    area.category = Bits(k);
    area.mask = MeetsOf(k);
}

}  // namespace fm
