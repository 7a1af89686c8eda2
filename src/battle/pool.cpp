#include "battle/pool.h"

#include <string>

#include "battle/debris.h"
#include "battle/number_layout.h"
#include "battle/player.h"
#include "core/game_manager.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/tween.h"

void Pool::OnFirstFrame() {
    if (GameManager::instance) GameManager::instance->pool = fm::Ref<Pool>(this);
    Fill(damageArr, damageNum, kDamageCount);
    Fill(critArr, critNum, kCritCount);
    Fill(bonesArr, bonePref, kBoneCount);
    Fill(moneyArr, moneyPref, kMoneyCount);
    Fill(scullArr, scullPref, kScullCount);
    Fill(heroArr, heroNum, kHeroCount);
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

PopDamage* Pool::Number(std::vector<fm::Ref<fm::SceneObject>>& list, fm::Vec3 vec3, int n, bool hero) {
    // Every number of either side that is floating now.
    std::vector<ShownNumber> shown;
    std::vector<PopDamage*> numbers;
    const float now = fm::Time::time();
    for (auto* l : {&damageArr, &heroArr})
        for (const auto& ref : *l)
            if (fm::SceneObject* o = ref.get(); o && o->activeSelf())
                if (auto* p = o->GetComponent<PopDamage>()) {
                    shown.push_back(
                        {p->TextAt(), p->startAt, p->spot, now - p->shownAt, l == &heroArr, p->Chars()});
                    numbers.push_back(p);
                }
    fm::SceneObject* o = FirstFree(list);
    PopDamage* fresh = o ? o->GetComponent<PopDamage>() : nullptr;
    // Where the text of a number placed at vec3 would be.
    fm::Vec2 offset;
    if (fresh) {
        // A copy that has never been shown has not looked for its text yet.
        if (!fresh->txt) fresh->txt = o->GetComponentInChildren<fm::WorldText>(true);
        o->SetPosition(vec3);
        offset = fresh->TextAt() - vec3.XY();
    }
    const fm::Camera* cam = fm::Camera::main();
    const NumberView view = cam ? NumberViewOf(*cam) : NumberView{-1e9f, 1e9f, -1e9f, 1e9f};
    const int chars = static_cast<int>(std::to_string(n).size()) + 1;
    const float size = fresh ? fresh->FontSize() : number_layout::kFontSize;
    const NumberPlacement place = number_layout::Place(shown, vec3.XY() + offset, hero, chars, size, view);
    if (place.mergeWith >= 0) {
        numbers[static_cast<size_t>(place.mergeWith)]->Add(n);
        return numbers[static_cast<size_t>(place.mergeWith)];
    }
    for (int i : place.retire) {  // they go before their time, their rise with them
        PopDamage* old = numbers[static_cast<size_t>(i)];
        fm::Tweens::Cancel(old->object());
        old->Free();
    }
    if (!fresh) return nullptr;
    const fm::Vec2 at = place.at - offset;
    o->SetPosition({at.x, at.y, vec3.z});
    fresh->follow = nullptr;
    fresh->Init(n);
    fresh->spot = vec3.XY() + offset;
    return fresh;
}

void Pool::damage(fm::Vec3 vec3, int n) {
    Number(damageArr, vec3, n, false);
}

void Pool::heroDamage(fm::Vec3 vec3, int n) {
    // His numbers go with him while they float; without a list of their own they are shown as any other.
    if (heroArr.empty()) {
        damage(vec3, n);
        return;
    }
    PopDamage* p = Number(heroArr, vec3, n, true);
    const GameManager* gm = GameManager::instance;
    if (p && gm && gm->player && !p->follow) {
        p->follow = gm->player;
        p->followX = p->object().position().x - gm->player->object().position().x;
    }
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
