// The battle's pool of short-lived things: damage numbers, critical numbers, bones, coins and skulls.
// Copies are made once when the battle starts and handed out while hidden; each hides itself when its
// motion or lifetime ends. Only the bone and coin lists grow, by one copy per request that found none free.
// Numbers are placed to stay readable (battle/number_layout.h): a hit on a spot that has just shown one
// adds to that number, and the hero's own numbers come from a list of their own, in their own colour.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"

class PopDamage;

class Pool : public fm::Script {
  public:
    fm::Template damageNum;  // PopDamage with a world text
    fm::Template critNum;    // PopDamage
    fm::Template bonePref;   // GravityObject and Bone
    fm::Template moneyPref;  // Money and an animator
    fm::Template scullPref;  // GravityObject
    fm::Template heroNum;    // PopDamage: damage taken by the hero
    std::vector<fm::Ref<fm::SceneObject>> damageArr, critArr, bonesArr, moneyArr, scullArr, heroArr;
    bool isNew = false;

    static constexpr int kDamageCount = 10, kCritCount = 5, kBoneCount = 10, kMoneyCount = 10,
                         kScullCount = 5, kHeroCount = 10;

    void OnFirstFrame() override;

    void damage(fm::Vec3 vec3, int n);
    // Damage taken by the hero, whose object is at `vec3`: shown beside him, keeping with him.
    void heroDamage(fm::Vec3 vec3, int n);
    void crit(fm::Vec3 vec3, int n);
    void bone(fm::Vec3 vec3);
    void money(fm::Vec3 vec3);
    void scull(fm::Vec3 vec3);

  private:
    void Fill(std::vector<fm::Ref<fm::SceneObject>>& list, const fm::Template& t, int count);
    void Grow(std::vector<fm::Ref<fm::SceneObject>>& list, const fm::Template& t);
    static fm::SceneObject* FirstFree(const std::vector<fm::Ref<fm::SceneObject>>& list);
    // A number of `list` for `n` at `vec3`: taken into one just shown on the same spot, or a free copy
    // placed clear of the others; nothing when every copy is in use.
    PopDamage* Number(std::vector<fm::Ref<fm::SceneObject>>& list, fm::Vec3 vec3, int n, bool hero);
};
