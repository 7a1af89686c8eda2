// The bot's choices in battle on small views: where the crosshair goes, when a grenade, a knife, a dog
// or the machine gun is used.
#include "bot/tactics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using fm::BattleView;
using fm::Foe;
using fm::Vec2;

// An enemy standing on the ground (soles at -2.5) with its middle at x, 1.3 wide and 1.9 tall.
Foe Standing(float x, int life, bool target = false) {
    Foe f;
    // The middle of -2.53 and -0.63 is -1.58, which is why that height stands in the expected
    // points below.
    f.centre = {x, -1.58f};
    f.min = {x - 0.65f, -2.53f};
    f.max = {x + 0.65f, -0.63f};
    // Life and full life start equal; the tests set toughness through this one number.
    f.life = f.maxLife = life;
    f.target = target;
    return f;
}

// Starts as a standing enemy, then replaces its box with one 2 wide and 1.2 tall around the given
// height. It is never the hero's target, as Standing's default is kept.
Foe Flying(float x, float y, int life) {
    Foe f = Standing(x, life);
    f.centre = {x, y};
    f.min = {x - 1, y - 0.6f};
    f.max = {x + 1, y + 0.6f};
    f.flyer = true;
    return f;
}

// The camera at x 7 over a hero at 0, the view 17.8 wide and 10.5 high.
BattleView View(std::vector<Foe> foes) {
    BattleView v;
    v.camX = 7;
    // The view runs from x -1.9 to 15.9. Cases described as out of the window rest on this right
    // edge.
    v.viewMin = {7 - 8.9f, -5.25f};
    v.viewMax = {7 + 8.9f, 5.25f};
    v.hero = {0, -1.86f};
    // Life is best read in shots of this size: 150 is three shots, 200 is four.
    v.gunDamage = 50;
    v.foes = std::move(foes);
    return v;
}

// An ASSERT in a helper leaves only the helper, so the other cases still run, and it keeps an
// empty point from being read. Two empty points count as equal. The small tolerance covers float
// rounding of the computed points.
void ExpectPoint(const std::optional<Vec2>& got, std::optional<Vec2> want, const std::string& why) {
    ASSERT_EQ(got.has_value(), want.has_value()) << why;
    if (!want) return;
    EXPECT_NEAR(got->x, want->x, 1e-4) << why;
    EXPECT_NEAR(got->y, want->y, 1e-4) << why;
}

// The hero's target comes first, then the enemy nearest to him, then a box, each only if the
// crosshair can reach it.
TEST(Crosshair, GoesWhereItsHitsCountMost) {
    struct Case {
        const char* why;
        std::vector<Foe> foes;
        std::vector<Vec2> boxes;
        std::optional<Vec2> want;
    };
    // The camera at 7 puts the right limit at 15. An enemy at 15.5 spans 14.85 to 16.15, so 15
    // still hits it; one at 16 begins at 15.35 and is missed. The flyer at height 4.5 reaches down
    // to 3.9, so the top limit of 4 is inside its box.
    const Case cases[] = {
        {"nothing to aim at: it is left alone", {}, {}, std::nullopt},
        {"the hero's target, though another is nearer",
         {Standing(4, 100), Standing(9, 100, true)},
         {},
         Vec2{9, -1.58f}},
        {"the nearest to the hero when his target is out of reach",
         {Standing(11, 100), Standing(6, 100), Standing(25, 100, true)},
         {},
         Vec2{6, -1.58f}},
        {"an enemy half beyond the right limit is caught at the limit",
         {Standing(15.5f, 100, true)},
         {},
         Vec2{15, -1.58f}},
        {"an enemy wholly beyond the limit is not", {Standing(16, 100, true)}, {}, std::nullopt},
        {"a flyer above the top limit is caught from below it", {Flying(8, 4.5f, 300)}, {}, Vec2{8, 4}},
        {"a box when no enemy is in reach", {Standing(30, 100, true)}, {{5, -2}}, Vec2{5, -2}},
        {"an enemy before a box", {Standing(10, 100)}, {{5, -2}}, Vec2{10, -1.58f}},
    };
    for (const Case& c : cases) {
        BattleView v = View(c.foes);
        v.boxes = c.boxes;
        ExpectPoint(fm::CrosshairPoint(v), c.want, c.why);
    }
}

// A throw needs a grenade left, enough life to hit and a point that is in the window and not too
// near the hero.
TEST(Grenade, GoesAtGroupsAndToughEnemies) {
    struct Case {
        const char* why;
        std::vector<Foe> foes;
        int grenades;
        std::optional<Vec2> want;
    };
    // Two enemies of 60 one apart are worth a throw at their midpoint, (8 + 9) / 2 = 8.5. A single
    // enemy of 100 is not, while one of 150 is. The enemy at 17 begins at 16.35, past the window's
    // edge at 15.9, so even 300 life draws no grenade.
    const Case cases[] = {
        {"two close together: between them", {Standing(8, 60), Standing(9, 60)}, 1, Vec2{8.5f, -1.58f}},
        {"the pair, not the one alone",
         {Standing(5, 60), Standing(12, 60), Standing(13, 60)},
         2,
         Vec2{12.5f, -1.58f}},
        {"one weak enemy: not worth a grenade", {Standing(8, 100)}, 3, std::nullopt},
        {"one tough enemy: worth it", {Standing(8, 150)}, 1, Vec2{8, -1.58f}},
        {"none left", {Standing(8, 60), Standing(9, 60)}, 0, std::nullopt},
        {"too close to the hero", {Standing(0.2f, 300)}, 1, std::nullopt},
        {"out of the window", {Standing(17, 300), Standing(17.5f, 300)}, 1, std::nullopt},
        {"enemies whose life is already on its way count for nothing",
         {Standing(8, 0), Standing(9, 0)},
         1,
         std::nullopt},
    };
    for (const Case& c : cases) {
        BattleView v = View(c.foes);
        // The ability is shown in every case, so the number left is what decides.
        v.grenade = {.shown = true, .left = c.grenades};
        ExpectPoint(fm::GrenadePoint(v, 1.5f), c.want, c.why);
    }
}

TEST(Grenade, IsNeverAimedBelowTheGround) {
    BattleView v = View({Standing(8, 300)});
    // Only the centre moves and the box stays where it was, so aiming straight at the centre would
    // give -3.
    v.foes[0].centre.y = -3;  // a figure sunk in a snow bank
    v.grenade = {.shown = true, .left = 1};
    const std::optional<Vec2> at = fm::GrenadePoint(v, 1.5f);
    ASSERT_TRUE(at);
    EXPECT_GE(at->y, v.groundY);
}

// A switch box in view gets the first knife. One knife is held back for a box still to come, and
// only what is left beyond that goes at an enemy.
TEST(Knife, SwitchBoxesFirstThenToughEnemies) {
    struct Case {
        const char* why;
        std::vector<fm::SwitchBox> switches;
        std::vector<Foe> foes;
        int knives;
        std::optional<Vec2> want;
    };
    // The window ends at 15.9, so a box at 14 can be hit and one at 30 cannot. The third box
    // stands where the first does and differs only in its knife being in the air.
    const fm::SwitchBox inView{.centre = {14, -1.8f}, .barrierX = 12};
    const fm::SwitchBox ahead{.centre = {30, -1.8f}, .barrierX = 28};
    const fm::SwitchBox seenTo{.centre = {14, -1.8f}, .barrierX = 12, .knifeOnItsWay = true};
    // With a box ahead, 1 knife less 1 kept leaves none, while 2 less 1 leaves one for the enemy
    // of 500 rather than the nearer one of 150. A box whose knife is already flying still holds
    // one back.
    const Case cases[] = {
        {"a switch box in view, before a tough enemy", {inView}, {Standing(8, 500)}, 2, Vec2{14, -1.8f}},
        {"a switch box beyond the window waits, and its knife is kept",
         {ahead},
         {Standing(8, 500)},
         1,
         std::nullopt},
        {"a knife to spare goes at the toughest",
         {ahead},
         {Standing(8, 150), Standing(9, 500)},
         2,
         Vec2{9, -1.58f}},
        {"a weak enemy gets none", {}, {Standing(8, 90)}, 4, std::nullopt},
        {"a knife already on its way to the box: no second one, and none to spare",
         {seenTo},
         {Standing(8, 500)},
         1,
         std::nullopt},
        {"no knives", {inView}, {}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        BattleView v = View(c.foes);
        v.switches = c.switches;
        v.knife = {.shown = true, .left = c.knives};
        ExpectPoint(fm::KnifePoint(v), c.want, c.why);
    }
}

// The dog needs one tough enemy on the ground within its range, and no other dog running.
TEST(Dog, RunsAtToughEnemiesOnTheGround) {
    struct Case {
        const char* why;
        std::vector<Foe> foes;
        bool running;
        bool want;
    };
    // The flyer, the far enemy and the one met while a dog runs all have 500 life, so toughness
    // cannot be the reason for those refusals.
    const Case cases[] = {
        {"a tough enemy on the ground", {Standing(10, 200)}, false, true},
        {"a weak one", {Standing(10, 60)}, false, false},
        {"a flyer", {Flying(10, 2, 500)}, false, false},
        {"beyond where the dogs turn back", {Standing(17.5f, 500)}, false, false},
        {"a dog is still running", {Standing(10, 500)}, true, false},
    };
    for (const Case& c : cases) {
        BattleView v = View(c.foes);
        v.dog = {.shown = true, .left = 1};
        v.dogRunning = c.running;
        EXPECT_EQ(fm::SendDog(v), c.want) << c.why;
    }
    BattleView none = View({Standing(10, 500)});
    // A dog is left and the target is tough, so the ability not being shown is enough on its own
    // to refuse.
    none.dog = {.shown = false, .left = 1};
    EXPECT_FALSE(fm::SendDog(none)) << "no dogs bought";
}

// Only the enemy marked as the target is weighed, since the machine gun fires where the hero does.
TEST(MachineGun, HeldWhileTheHerosTargetIsTough) {
    struct Case {
        const char* why;
        std::vector<Foe> foes;
        int rounds;
        bool want;
    };
    // The line lies between 150 and 200 life, three and four shots of the gun's 50. In the third
    // case the neighbour's 900 must not count, as the target has only 100.
    const Case cases[] = {
        {"a tough target", {Standing(8, 200, true)}, 10, true},
        {"a weak target", {Standing(8, 150, true)}, 10, false},
        {"a tough enemy he is not firing at", {Standing(8, 100, true), Standing(9, 900)}, 10, false},
        {"no rounds", {Standing(8, 900, true)}, 0, false},
        {"no target", {}, 10, false},
    };
    for (const Case& c : cases) {
        BattleView v = View(c.foes);
        v.machine = {.shown = true, .left = c.rounds};
        EXPECT_EQ(fm::HoldMachine(v), c.want) << c.why;
    }
}

// Two enemies of 900 on the ground, one of them the target, would satisfy every ability, so each
// refusal comes from the fallen hero alone.
TEST(Abilities, NotUsedOnceTheHeroHasFallen) {
    BattleView v = View({Standing(8, 900, true), Standing(9, 900)});
    v.heroAlive = false;
    // The assignment runs from right to left and gives all four abilities the same shown state and
    // count.
    v.grenade = v.knife = v.dog = v.machine = {.shown = true, .left = 5};
    EXPECT_FALSE(fm::GrenadePoint(v, 1.5f));
    EXPECT_FALSE(fm::KnifePoint(v));
    EXPECT_FALSE(fm::SendDog(v));
    EXPECT_FALSE(fm::HoldMachine(v));
}

}  // namespace
