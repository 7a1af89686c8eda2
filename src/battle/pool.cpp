/*
 * Reuses hidden scene objects instead of building one per effect. OnFirstFrame publishes the pool
 * in GameManager and fills the lists; a request then takes the first hidden copy, moves it and
 * calls Init on its component. The active flag is the whole bookkeeping, so a copy that stays
 * shown is out of use for later requests.
 */
#include "battle/pool.h"

#include "battle/debris.h"
#include "core/game_manager.h"

void Pool::OnFirstFrame() {
    if (GameManager::instance) GameManager::instance->pool = fm::Ref<Pool>(this);
    Fill(damageArr, damageNum, kDamageCount);
    Fill(critArr, critNum, kCritCount);
    Fill(bonesArr, bonePref, kBoneCount);
    Fill(moneyArr, moneyPref, kMoneyCount);
    Fill(scullArr, scullPref, kScullCount);
}

void Pool::Fill(std::vector<fm::Ref<fm::SceneObject>>& list, const fm::Template& t, int count) {
    list.clear();
    for (int i = 0; i < count; ++i) Grow(list, t);
}

// One more copy, hidden before it joins the frame: a free copy is a hidden one.
void Pool::Grow(std::vector<fm::Ref<fm::SceneObject>>& list, const fm::Template& t) {
    if (!t) return;
    fm::Engine& engine = fm::Engine::Current();
    engine.Build([&] {
        fm::SceneObject& o = engine.Instantiate(t);
        o.SetActive(false);
        list.emplace_back(o);
    });
}

fm::SceneObject* Pool::FirstFree(const std::vector<fm::Ref<fm::SceneObject>>& list) {
    for (const auto& ref : list)
        if (fm::SceneObject* o = ref.get(); o && !o->activeSelf()) return o;
    return nullptr;
}

void Pool::damage(fm::Vec3 vec3, int n) {
    fm::SceneObject* o = FirstFree(damageArr);
    // With all the numbers on show the request is dropped, and the caller is not told.
    if (!o) return;
    o->SetPosition(vec3);
    if (auto* p = o->GetComponent<PopDamage>()) p->Init(n);
}

void Pool::crit(fm::Vec3 vec3, int n) {
    fm::SceneObject* o = FirstFree(critArr);
    if (!o) return;
    o->SetPosition(vec3);
    if (auto* p = o->GetComponent<PopDamage>()) p->Init(n);
}

void Pool::scull(fm::Vec3 vec3) {
    fm::SceneObject* o = FirstFree(scullArr);
    if (!o) return;
    o->SetPosition(vec3);
    if (auto* g = o->GetComponent<GravityObject>()) g->Init();
}

void Pool::bone(fm::Vec3 vec3) {
    isNew = true;
    if (fm::SceneObject* o = FirstFree(bonesArr)) {
        o->SetPosition(vec3);
        if (auto* g = o->GetComponent<GravityObject>()) g->Init();
        if (auto* b = o->GetComponent<Bone>()) b->Init();
        isNew = false;
    }
    // The new copy is neither placed nor started, so this request shows nothing: with ten bones in
    // flight an eleventh call adds a hidden copy that only a later call can use.
    if (isNew) Grow(bonesArr, bonePref);
}

void Pool::money(fm::Vec3 vec3) {
    isNew = true;
    if (fm::SceneObject* o = FirstFree(moneyArr)) {
        o->SetPosition(vec3);
        if (auto* m = o->GetComponent<Money>()) m->Init();
        isNew = false;
    }
    if (isNew) Grow(moneyArr, moneyPref);
}
