#include "bot/tactics.h"

#include <algorithm>
#include <cmath>

namespace fm {

namespace {

constexpr float kViewMargin = 0.3f;  // a throw's target stays this far inside the window
constexpr float kThrowAhead = 0.5f;  // a grenade aimed closer ahead of the hero bursts in his hand
constexpr float kDogRunEnd = 10.0f;  // dogs leave this far right of the camera
constexpr float kDogReach = 1.0f;    // an enemy whose feet are this close to the ground meets the dogs
constexpr int kToughForGrenade = 3;  // pistol shots
constexpr int kToughForKnife = 2;
constexpr int kToughForDog = 2;
constexpr int kToughForMachine = 4;

bool Tough(const Foe& f, const BattleView& v, int shots) {
    return f.life >= shots * v.gunDamage;
}

bool InView(const BattleView& v, Vec2 p) {
    return p.x >= v.viewMin.x + kViewMargin && p.x <= v.viewMax.x - kViewMargin &&
           p.y >= v.viewMin.y + kViewMargin && p.y <= v.viewMax.y - kViewMargin;
}

// The point of the crosshair's reach nearest `p`, when the crosshair there still touches the box.
std::optional<Vec2> Reachable(const BattleView& v, const Reach& r, Vec2 p, Vec2 min, Vec2 max) {
    const Vec2 at{std::clamp(p.x, v.camX - r.left, v.camX + r.right), std::clamp(p.y, r.low, r.high)};
    const float dx = std::max({min.x - at.x, 0.0f, at.x - max.x});
    const float dy = std::max({min.y - at.y, 0.0f, at.y - max.y});
    if (dx * dx + dy * dy >= r.radius * r.radius) return std::nullopt;
    return at;
}

// A blast of radius `blast` at `p` reaches the foe's area.
bool Touches(const Foe& f, Vec2 p, float blast) {
    const float dx = std::max({f.min.x - p.x, 0.0f, p.x - f.max.x});
    const float dy = std::max({f.min.y - p.y, 0.0f, p.y - f.max.y});
    return f.life > 0 && dx * dx + dy * dy < blast * blast;
}

int Caught(const BattleView& v, Vec2 p, float blast) {
    return static_cast<int>(
        std::count_if(v.foes.begin(), v.foes.end(), [&](const Foe& f) { return Touches(f, p, blast); }));
}

bool Throwable(const BattleView& v, Vec2 p) {
    return InView(v, p) && p.y >= v.groundY;
}

}  // namespace

std::optional<Vec2> CrosshairPoint(const BattleView& v, const Reach& reach) {
    for (const Foe& f : v.foes)
        if (f.target)
            if (auto at = Reachable(v, reach, f.centre, f.min, f.max)) return at;
    std::optional<Vec2> best;
    float bestDistance = 0;
    for (const Foe& f : v.foes) {
        auto at = Reachable(v, reach, f.centre, f.min, f.max);
        const float d = std::fabs(f.centre.x - v.hero.x);
        if (at && (!best || d < bestDistance)) {
            best = at;
            bestDistance = d;
        }
    }
    if (best) return best;
    for (const Vec2& b : v.boxes)
        if (auto at = Reachable(v, reach, b, b, b)) return at;
    return std::nullopt;
}

std::optional<Vec2> GrenadePoint(const BattleView& v, float blast) {
    if (!v.grenade.ready() || !v.heroAlive) return std::nullopt;
    std::optional<Vec2> best;
    int bestCount = 0;
    auto consider = [&](Vec2 p) {
        p.y = std::max(p.y, v.groundY);
        if (p.x <= v.hero.x + kThrowAhead || !Throwable(v, p)) return;
        const int n = Caught(v, p, blast);
        if (n > bestCount) {
            best = p;
            bestCount = n;
        }
    };
    // Between two enemies first: with as many caught, the blast is then nearer to the middle of them.
    for (size_t i = 0; i < v.foes.size(); ++i)
        for (size_t j = i + 1; j < v.foes.size(); ++j)
            if (v.foes[i].life > 0 && v.foes[j].life > 0)
                consider((v.foes[i].centre + v.foes[j].centre) * 0.5f);
    for (const Foe& f : v.foes)
        if (f.life > 0) consider(f.centre);
    if (!best) return std::nullopt;
    if (bestCount >= 2) return best;
    for (const Foe& f : v.foes)
        if (Touches(f, *best, blast) && Tough(f, v, kToughForGrenade)) return best;
    return std::nullopt;
}

std::optional<Vec2> KnifePoint(const BattleView& v) {
    if (!v.knife.ready() || !v.heroAlive) return std::nullopt;
    for (const SwitchBox& s : v.switches)
        if (!s.knifeOnItsWay && Throwable(v, s.centre)) return s.centre;
    if (v.knife.left <= static_cast<int>(v.switches.size())) return std::nullopt;
    const Foe* best = nullptr;
    for (const Foe& f : v.foes)
        if (Tough(f, v, kToughForKnife) && Throwable(v, f.centre) && (!best || f.life > best->life))
            best = &f;
    if (best) return best->centre;
    return std::nullopt;
}

bool SendDog(const BattleView& v) {
    if (!v.dog.ready() || v.dogRunning || !v.heroAlive) return false;
    for (const Foe& f : v.foes)
        if (!f.flyer && f.min.y <= v.groundY + kDogReach && f.centre.x < v.camX + kDogRunEnd &&
            Tough(f, v, kToughForDog))
            return true;
    return false;
}

bool HoldMachine(const BattleView& v) {
    if (!v.machine.ready() || !v.heroAlive) return false;
    for (const Foe& f : v.foes)
        if (f.target) return Tough(f, v, kToughForMachine);
    return false;
}

}  // namespace fm
