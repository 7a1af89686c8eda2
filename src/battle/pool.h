// The battle's pool of short-lived things: damage numbers, critical numbers, bones, coins and skulls.
// Copies are made once when the battle starts and handed out while hidden; each hides itself when its
// motion or lifetime ends. Only the bone and coin lists grow, by one copy per request that found none free.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"

class Pool : public fm::Script {
  public:
    fm::Template damageNum;  // PopDamage with a world text
    fm::Template critNum;    // PopDamage
    fm::Template bonePref;   // GravityObject and Bone
    fm::Template moneyPref;  // Money and an animator
    fm::Template scullPref;  // GravityObject
    std::vector<fm::Ref<fm::SceneObject>> damageArr, critArr, bonesArr, moneyArr, scullArr;
    bool isNew = false;

    static constexpr int kDamageCount = 10, kCritCount = 5, kBoneCount = 10, kMoneyCount = 10,
                         kScullCount = 5;

    void OnFirstFrame() override;

    void damage(fm::Vec3 vec3, int n);
    void crit(fm::Vec3 vec3, int n);
    void bone(fm::Vec3 vec3);
    void money(fm::Vec3 vec3);
    void scull(fm::Vec3 vec3);

  private:
    void Fill(std::vector<fm::Ref<fm::SceneObject>>& list, const fm::Template& t, int count);
    void Grow(std::vector<fm::Ref<fm::SceneObject>>& list, const fm::Template& t);
    static fm::SceneObject* FirstFree(const std::vector<fm::Ref<fm::SceneObject>>& list);
};
