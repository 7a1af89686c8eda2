/*
 * Turns the running battle into a BattleView, the plain snapshot from which the choice of target
 * and ability is made. The first Look after a Reset runs Find, which caches references to props
 * and ability buttons; later looks reuse them and read only their current state. Enemies, hero and
 * camera are read afresh on each look. The strikes handed in are then laid over what was read, so
 * that damage and knives already on their way count before they land.
 */
#include "bot/battle_sight.h"

#include "abilities/ability_grenade.h"
#include "abilities/btn_dog.h"
#include "abilities/btn_knife.h"
#include "abilities/btn_machine.h"
#include "battle/player.h"
#include "core/game_manager.h"
#include "enemies/e_base.h"
#include "enemies/flyers.h"
#include "enemies/hazards.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/trigger.h"

namespace fm {

namespace {

// The trigger area that takes the enemy's hits: on its own object, else on a part of it.
const TriggerArea* AreaOf(const SceneObject& o) {
    // An area on the enemy's own object wins even when a child has one too; null when neither has.
    if (const auto* a = o.GetComponent<TriggerArea>()) return a;
    return o.GetComponentInChildren<TriggerArea>();
}

// Gives an empty reference when no object has that name, which Look then treats as a button that
// is not shown.
template <class T>
Ref<T> ButtonNamed(const char* name) {
    SceneObject* o = Engine::Current().FindByName(name);
    return o ? Ref<T>(o->GetComponent<T>()) : Ref<T>();
}

AbilityState Showing(bool available, int left) {
    return {.shown = available, .left = left};
}

}  // namespace

// The lists must be emptied because Find appends to them; the button references need no clearing,
// since Find overwrites all four.
void BattleSight::Reset() {
    found_ = false;
    boxes_.clear();
    switches_.clear();
}

void BattleSight::Find() {
    // Props and buttons are made when the battlefield is built, and never later.
    Engine& engine = Engine::Current();
    for (SceneObject* o : engine.FindAllWithTag("Box"))
        if (auto* b = o->GetComponent<Box>()) boxes_.emplace_back(b);
    for (SceneObject* o : engine.FindAllWithTag("ElectroBox"))
        if (auto* s = o->GetComponent<BoxElectro>()) switches_.emplace_back(s);
    grenade_ = ButtonNamed<AbilityGrenade>(kGrenadeButton);
    knife_ = ButtonNamed<BtnKnife>(kKnifeButton);
    dog_ = ButtonNamed<Btn_Dog>(kDogButton);
    machine_ = ButtonNamed<Btn_Machine>(kMachineButton);
    found_ = true;
}

// Looked up on each call rather than cached, as dogs come and go during a battle. An inactive
// object of that name does not count.
bool BattleSight::DogRunning() const {
    const SceneObject* dog = Engine::Current().FindByName("Dog");
    return dog && dog->activeInHierarchy() && dog->GetComponent<Dog>();
}

BattleView BattleSight::Look(const GameManager& gm, const std::vector<Strike>& strikes) {
    if (!found_) Find();
    BattleView v;
    v.camX = gm.camPosX;
    v.groundY = gm.groundY;
    if (const Camera* cam = Camera::main()) {
        // The orthographic size is half the height of the view, so with the camera at y 1 and a
        // size of 5 the view runs from -4 to 6.
        const Vec3 c = cam->object().position();
        const float h = cam->orthographicSize, w = cam->HalfWidth();
        v.viewMin = {c.x - w, c.y - h};
        v.viewMax = {c.x + w, c.y + h};
    }
    const Player* hero = gm.player.get();
    const E_Base* target = nullptr;
    if (hero) {
        const Vec3 p = hero->object().localPosition();
        v.hero = {p.x, p.y};
        v.heroAlive = hero->isAlive;
        v.gunDamage = hero->dam_gun;
        v.knifeDamage = hero->dam_knife;
        v.grenadeDamage = hero->dam_grenade;
        v.dogDamage = hero->dam_dog;
        target = hero->target.get();
    }
    for (const Ref<E_Base>& ref : gm.enemiesArr) {
        const E_Base* e = ref.get();
        // This tests the real hit points, before strikes are taken off, so an enemy leaves the
        // view only once it is really down.
        if (!e || !e->isActive || e->curLife <= 0) continue;
        const TriggerArea* area = AreaOf(e->object());
        if (!area || !area->enabled) continue;
        Foe f;
        f.enemy = ref;
        area->Bounds(f.min, f.max);
        f.centre = (f.min + f.max) * 0.5f;
        f.life = e->curLife;
        // With 120 points left and two strikes of 50 under way, the foe shows 20. The result may
        // be zero or negative; the foe stays listed and the tactics check its life. A strike's
        // `until` is not read here, so the caller must drop expired ones.
        for (const Strike& s : strikes)
            if (s.enemy == e) f.life -= s.damage;
        f.maxLife = e->maxLife;
        f.flyer = dynamic_cast<const En_22*>(e) || dynamic_cast<const Boss*>(e);
        f.target = e == target;
        v.foes.push_back(f);
    }
    for (const Ref<Box>& b : boxes_)
        if (b && b->curLife > 0 && b->object().activeInHierarchy()) {
            const Vec3 p = b->object().position();
            v.boxes.push_back({p.x, p.y});
        }
    for (const Ref<BoxElectro>& s : switches_) {
        if (!s || !s->elecro || !s->elecro->isActive) continue;
        const float barrierX = s->elecro->object().position().x;
        if (barrierX < v.hero.x) continue;  // behind him: it can no longer strike
        Vec2 min, max;
        if (s->box) {
            s->box->Bounds(min, max);
        } else {
            const Vec3 p = s->object().position();
            // Without an area the box shrinks to a point, and the centre below is simply the
            // object's position.
            min = max = {p.x, p.y};
        }
        SwitchBox box{.box = s, .centre = (min + max) * 0.5f, .barrierX = barrierX};
        // The switch stays in the list even with a knife in flight: KnifePoint skips it as a
        // target but still counts it when deciding whether knives can be spared for enemies.
        for (const Strike& k : strikes)
            if (k.switchBox == s.get()) box.knifeOnItsWay = true;
        v.switches.push_back(box);
    }
    // An empty reference leaves the default state, which is never ready. The machine gun's count
    // is the manager's ammunition, not a number held by its button.
    if (grenade_) v.grenade = Showing(grenade_->isAvaliable, grenade_->num);
    if (knife_) v.knife = Showing(knife_->isAvaliable, knife_->num);
    if (dog_) v.dog = Showing(dog_->isAvaliable, dog_->num);
    if (machine_) v.machine = Showing(machine_->isAvaliable, gm.num_ammo);
    return v;
}

}  // namespace fm
