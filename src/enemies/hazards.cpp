#include "enemies/hazards.h"

#include "battle/player.h"
#include "battle/pool.h"
#include "core/game_manager.h"
#include "core/state_dump.h"
#include "enemies/e_hp.h"
#include "platform/engine.h"

// ---- the box

Box::Box() {
    Expose("Damage", [this](int n) { Damage(n); });
}

void Box::OnFirstFrame() {
    GM = GameManager::instance;
    curLife = maxLife;
}

void Box::Damage(int n) {
    curLife -= n;
    if (GM && GM->pool) GM->pool->damage(object().position(), n);
    // Stops at exactly 0 because OnFrame tests for equality: with 3 points left, a hit of 5 gives
    // -2, and without this the box would never burst.
    if (curLife <= 0) curLife = 0;
    if (hp) hp->ScaleUpdate(maxLife > 0 ? static_cast<float>(curLife) / static_cast<float>(maxLife) : 0.0f);
}

void Box::OnFrame() {
    if (curLife != 0) return;
    if (GM && GM->pool)
        for (int i = 0; i < kCoins; ++i) GM->pool->money(object().position());
    fm::Destroy(object());
}

// ---- the electric barrier

void Electro::OffElectro() {
    isActive = false;
    if (elec) elec->SetActive(false);
}

void Electro::OnTriggerStay(fm::TriggerArea& other) {
    if (!isActive || other.object().tag != "Player") return;
    // Cleared before the strike, so the callback cannot hit again while the hero stays inside.
    // Only the flag changes here; elec is hidden by OffElectro alone.
    isActive = false;
    if (auto* hero = other.object().GetComponent<Player>()) hero->DamGun(kStrike);
}

void BoxElectro::OnFirstFrame() {
    if (on) on->SetActive(true);
    if (off) off->SetActive(false);
}

void BoxElectro::OffElectro() {
    if (on) on->SetActive(false);
    if (off) off->SetActive(true);
    if (elecro) elecro->OffElectro();
}

namespace {
// In a battle: every box with its hit points and every barrier, live or not, in creation order.
const StateContributor kDump("Hazards", [](nlohmann::json& out) {
    if (!GameManager::instance || !GameManager::instance->LM) return;
    nlohmann::json list = nlohmann::json::array();
    for (fm::SceneObject* o : fm::Engine::Current().AllObjects()) {
        if (const Box* b = o->GetComponent<Box>())
            list.push_back({{"kind", "Box"}, {"x", JsonFloat(o->position().x)}, {"curLife", b->curLife}});
        else if (const Electro* e = o->GetComponent<Electro>())
            list.push_back(
                {{"kind", "Electro"}, {"x", JsonFloat(o->position().x)}, {"isActive", e->isActive}});
    }
    out["props"] = list;
});
}  // namespace
