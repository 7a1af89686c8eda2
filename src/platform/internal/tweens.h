// The engine's running tweens, advanced after the routines.
#pragma once

#include <memory>
#include <vector>

#include "platform/tween.h"

namespace fm {

class TweenSystem {
  public:
    Tween& Add(std::unique_ptr<Tween> t);
    void CancelAll();
    // Drops every tween, without its completion call.
    void Clear() { tweens_.clear(); }
    void Cancel(ObjectId target);
    bool IsRunningOn(ObjectId target) const;
    int count() const { return static_cast<int>(tweens_.size()); }
    // Moves every tween on to game time `now`; completion calls run as each lands.
    void Advance(double now);
    // A tween whose object went in the sweep must not touch it.
    void CancelOrphans();

  private:
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace fm
