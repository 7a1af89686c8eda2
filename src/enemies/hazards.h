// Hazards of the battlefield that are not enemies: boxes that burst into coins under the crosshair, and
// electric barriers that strike the hero once unless a thrown knife has switched off their switch box.
#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/trigger.h"

class GameManager;
class E_Hp;

// A destructible box, tagged "Box". It can be hit at any time; emptied, it bursts into six coins at its
// next frame (decoration: a box pays no money).
class Box : public fm::Script {
  public:
    GameManager* GM = nullptr;
    int maxLife = 0;  // set on each box; must be positive
    int curLife = 0;
    fm::Ref<E_Hp> hp;

    static constexpr int kCoins = 6;

    // The crosshair hits it through its entry "Damage" (battle/aim.cpp).
    Box();
    void OnFirstFrame() override;
    void OnFrame() override;
    // Takes n hit points and shows the number.
    void Damage(int n);
};

// A barrier of current across the hero's way. Live, it strikes the hero once with 10000 gunfire damage
// before his armour, and is harmless afterwards (though still shown).
class Electro : public fm::Script {
  public:
    bool isActive = true;           // it still hurts
    fm::Ref<fm::SceneObject> elec;  // the visible current

    static constexpr int kStrike = 10000;

    // Makes the barrier harmless and hides its current.
    void OffElectro();
    void OnTriggerStay(fm::TriggerArea& other) override;
};

// The switch box of a barrier, tagged "ElectroBox": a thrown knife that touches it switches the
// barrier off, and the box goes dark.
class BoxElectro : public fm::Script {
  public:
    fm::Ref<Electro> elecro;           // the barrier it controls
    fm::Ref<fm::SceneObject> on, off;  // lit while the barrier is live; dark once it is switched off
    fm::Ref<fm::BoxArea> box;

    void OnFirstFrame() override;
    void OffElectro();
};
