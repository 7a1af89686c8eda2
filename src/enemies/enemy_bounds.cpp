#include "enemies/enemy_bounds.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "enemies/e_base.h"
#include "enemies/e_hp.h"
#include "enemies/flyers.h"
#include "platform/trigger.h"

namespace {

constexpr float kHover = 1.5f;             // the flyers' figure-eight: so far each way from its middle
constexpr fm::Vec2 kBarHalf{0.5f, 0.15f};  // an HP bar at scale 1

void Add(WorldBox& box, fm::Vec2 min, fm::Vec2 max) {
    box.left = std::min(box.left, min.x);
    box.bottom = std::min(box.bottom, min.y);
    box.right = std::max(box.right, max.x);
    box.top = std::max(box.top, max.y);
}

}  // namespace

WorldBox FightingBox(const E_Base& enemy, bool sweep) {
    const fm::Vec3 at = enemy.object().position();
    WorldBox box{at.x, at.y, at.x, at.y};
    if (const auto* area = enemy.object().GetComponent<fm::BoxArea>()) {
        fm::Vec2 min, max;
        area->Bounds(min, max);
        Add(box, min, max);
    }
    if (enemy.hp) {
        const fm::Vec3 bar = enemy.hp->object().position();
        const fm::Vec3 s = enemy.hp->object().lossyScale();
        const fm::Vec2 half{kBarHalf.x * std::abs(s.x), kBarHalf.y * std::abs(s.y)};
        Add(box, {bar.x - half.x, bar.y - half.y}, {bar.x + half.x, bar.y + half.y});
    }
    // A flyer sweeps its figure-eight about its middle, wherever on it it is now.
    float middleX = 0, middleY = 0;
    bool hovers = false;
    if (const auto* f = dynamic_cast<const En_22*>(&enemy)) {
        middleX = f->posX, middleY = f->posY, hovers = true;
    } else if (const auto* b = dynamic_cast<const Boss*>(&enemy)) {
        middleX = b->posX, middleY = b->posY, hovers = true;
    }
    if (hovers && sweep) {
        const float dx = middleX - at.x, dy = middleY - at.y;
        box = {box.left + dx - kHover, box.bottom + dy - kHover, box.right + dx + kHover,
               box.top + dy + kHover};
    }
    return box;
}

std::vector<WorldBox> FightingBoxes() {
    std::vector<WorldBox> out;
    if (const GameManager* gm = GameManager::instance)
        for (const auto& ref : gm->enemiesArr)
            if (const E_Base* e = ref.get(); e && e->isActive) out.push_back(FightingBox(*e));
    return out;
}
