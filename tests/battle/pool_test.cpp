// The pool and its things: handing out free copies, growing only the bone and coin lists, damage numbers
// that float and go, coins and debris in flight and at rest, pause, and reuse from a clean state.
#include <cmath>

#include "battle_fixture.h"
#include "platform/random.h"

namespace {

using PoolTest = BattleFixture;

TEST_F(PoolTest, StartsWithItsCopiesHiddenAndStoresItself) {
    StartWith({}, {.stopLineX = 200});
    EXPECT_EQ(gm().pool.get(), &pool());
    EXPECT_EQ(pool().damageArr.size(), 10u);
    EXPECT_EQ(pool().critArr.size(), 5u);
    EXPECT_EQ(pool().bonesArr.size(), 10u);
    EXPECT_EQ(pool().moneyArr.size(), 10u);
    EXPECT_EQ(pool().scullArr.size(), 5u);
    for (auto* list :
         {&pool().damageArr, &pool().critArr, &pool().bonesArr, &pool().moneyArr, &pool().scullArr})
        EXPECT_EQ(InUse(*list), 0);
}

TEST_F(PoolTest, ARequestThatFindsNoFreeBoneShowsNothingAndGrowsTheListForTheNext) {
    StartWith({}, {.stopLineX = 200});
    // No frame runs between these calls, so no copy can come free. Requests one to ten each take a
    // copy; the eleventh finds none, shows nothing and only adds a hidden copy. That is why ten
    // are in use while the list holds eleven.
    for (int i = 0; i < 11; ++i) pool().bone({3, 0, 0});
    EXPECT_EQ(InUse(pool().bonesArr), 10);
    EXPECT_EQ(pool().bonesArr.size(), 11u);
    EXPECT_TRUE(pool().isNew);
    // The twelfth request takes the copy that the eleventh added, so the list stays at eleven. The
    // flag drops back to false: it tells how the latest request ended, not whether the list ever
    // grew.
    pool().bone({3, 0, 0});
    EXPECT_EQ(InUse(pool().bonesArr), 11) << "the grown copy serves the next request";
    EXPECT_EQ(pool().bonesArr.size(), 11u);
    EXPECT_FALSE(pool().isNew);
    for (int i = 0; i < 11; ++i) pool().money({3, 0, 0});
    EXPECT_EQ(InUse(pool().moneyArr), 10);
    EXPECT_EQ(pool().moneyArr.size(), 11u);
}

TEST_F(PoolTest, NumbersBeyondTheTenthInASecondAreDroppedAndTheListDoesNotGrow) {
    StartWith({}, {.stopLineX = 200});
    // All twelve requests fall in the same instant, before any number has finished its second, so
    // the last two find no free copy and are lost.
    for (int i = 0; i < 12; ++i) pool().damage({2, 1, 0}, i);
    for (int i = 0; i < 7; ++i) pool().crit({2, 1, 0}, i);
    EXPECT_EQ(InUse(pool().damageArr), 10);
    EXPECT_EQ(pool().damageArr.size(), 10u);
    EXPECT_EQ(InUse(pool().critArr), 5);
    // Checked before the skulls get their own requests: neither ordinary nor critical numbers take
    // copies from this list.
    EXPECT_EQ(InUse(pool().scullArr), 0);
    for (int i = 0; i < 6; ++i) pool().scull({2, 1, 0});
    EXPECT_EQ(InUse(pool().scullArr), 5);
    EXPECT_EQ(pool().scullArr.size(), 5u);
}

TEST_F(PoolTest, ADamageNumberRisesOneUnitOverASecondThenGoesBack) {
    StartWith({}, {.stopLineX = 200});
    pool().damage({2, 1, -4}, 37);
    // With nothing in use, the request is served by the copy at index 0.
    fm::SceneObject& n = *pool().damageArr[0];
    EXPECT_EQ(n.GetComponent<PopDamage>()->txt->text, "-37");
    Seconds(0.5f);
    // The rise starts at y 1. At half time a quintic ease-out has covered 1 - 0.5^5 = 0.969 of its
    // one unit, which puts the number near 1.97.
    EXPECT_GT(n.position().y, 1.8f) << "quintic ease-out: most of the way at half time";
    gm().isPlay = false;
    fm::Time::SetTimeScale(0);  // paused: it stands
    const float y = n.position().y;
    // Two seconds is longer than the number's whole life, so a number that still counted real time
    // would be gone by now.
    Seconds(2);
    EXPECT_EQ(n.position().y, y);
    EXPECT_TRUE(n.activeSelf());
    fm::Time::SetTimeScale(1);
    gm().isPlay = true;
    // Half a second of its life was left before the pause; the extra 0.05 covers frame rounding.
    Seconds(0.55f);
    EXPECT_FALSE(n.activeSelf());
    // The hidden copy keeps its last position, 1 + 1 = 2, so the end height can still be read.
    EXPECT_FLOAT_EQ(n.position().y, 2);
}

TEST_F(PoolTest, ABoneBouncesThreeTimesComesToRestOnTheGroundAndGoesAfterFiveSeconds) {
    StartWith({}, {.stopLineX = 200});
    pool().bone({3, -1, 0});
    fm::SceneObject& b = *pool().bonesArr[0];
    auto& g = *b.GetComponent<GravityObject>();
    std::vector<float> bounces;
    // The steps are called by hand so that the speed can be read before and after each one. The
    // limit of 400 ends the loop if the bone never settles.
    for (int i = 0; i < 400 && g.isMove; ++i) {
        const float before = g.speedY;
        g.OnStep();
        // A bounce is a step in which the speed turns from falling to rising. The test of isMove
        // leaves out the step that brings the bone to rest.
        if (g.isMove && g.speedY > 0 && before < 0) bounces.push_back(g.speedY);
    }
    EXPECT_FALSE(g.isMove);
    ASSERT_EQ(bounces.size(), 3u);
    // Each bounce keeps half the speed of the one before; after 0.025 the bone stops instead of
    // rising a fourth time.
    EXPECT_FLOAT_EQ(bounces[0], 0.1f);
    EXPECT_FLOAT_EQ(bounces[1], 0.05f);
    EXPECT_FLOAT_EQ(bounces[2], 0.025f);
    EXPECT_FLOAT_EQ(b.position().y, gm().groundY);
    EXPECT_EQ(g.rotationVec3.z, 0);
    const std::string picture =
        b.GetComponent<Bone>()->sprite->sprite ? b.GetComponent<Bone>()->sprite->sprite->path : "";
    // A bone may have no picture here, and then the check is skipped. Searching backwards from
    // position 0 can match only at the very start, so this is a prefix test.
    if (!picture.empty()) {
        EXPECT_EQ(picture.rfind("Bones/Bone", 0), 0u) << picture;
    }
    Seconds(5.1f);
    EXPECT_FALSE(b.activeSelf());
}

TEST_F(PoolTest, PauseFreezesDebrisAndTheReportLeavesItWhileCoinsFlyOn) {
    StartWith({}, {.stopLineX = 200});
    pool().bone({3, 0, 0});
    pool().money({3, 0, 0});
    game.Frames(3);
    fm::SceneObject& bone = *pool().bonesArr[0];
    fm::SceneObject& coin = *pool().moneyArr[0];
    lm().OpenRepotr();  // the battle stops, the clock runs on
    const fm::Vec3 bonePos = bone.position(), coinPos = coin.position();
    // Six seconds would outlast the bone's five.
    Seconds(6);
    EXPECT_EQ(bone.position(), bonePos);
    EXPECT_TRUE(bone.activeSelf()) << "its lifetime does not end while the battle stands";
    EXPECT_NE(coin.position(), coinPos);
    // Together with the six seconds above this makes 10.5, just past the coin's ten.
    Seconds(4.5f);
    EXPECT_FALSE(coin.activeSelf()) << "a coin goes after ten seconds of game time";
}

TEST_F(PoolTest, ACoinTurnsTheWayItFliesAndLiesStillOnTheGround) {
    StartWith({}, {.stopLineX = 200});
    bool sawRight = false, sawLeft = false;
    // Ten throws fit the ten ready copies and no frame runs between them, so throw i is served by
    // copy i. The direction differs from throw to throw, and both must turn up for the checks to
    // cover each side.
    for (int i = 0; i < 10; ++i) {
        pool().money({3, 0, 0});
        const Money& m = *pool().moneyArr[static_cast<size_t>(i)]->GetComponent<Money>();
        EXPECT_EQ(m.isRight, m.speedX > 0);
        EXPECT_EQ(m.isRight, m.rotationVec3.z < 0) << "thrown right, it turns clockwise";
        (m.isRight ? sawRight : sawLeft) = true;
    }
    EXPECT_TRUE(sawRight && sawLeft);
    fm::SceneObject& coin = *pool().moneyArr[0];
    const Money& m = *coin.GetComponent<Money>();
    // State 3 is the coin at rest. The angle is read only after that, so ten more frames must
    // leave it unchanged.
    ASSERT_TRUE(game.RunUntil([&] { return m.state == 3; }, 600));
    EXPECT_FLOAT_EQ(coin.position().y, gm().groundY);
    EXPECT_FALSE(m.clip->enabled);
    const fm::Vec3 rest = coin.localEulerAngles();
    game.Frames(10);
    EXPECT_EQ(coin.localEulerAngles(), rest);
}

TEST_F(PoolTest, AReusedCopyStartsFromACleanState) {
    StartWith({}, {.stopLineX = 200});
    pool().money({3, 0, 0});
    fm::SceneObject& coin = *pool().moneyArr[0];
    // 700 frames are about 11.7 seconds at 60 a second, enough for the ten-second life to end.
    ASSERT_TRUE(game.RunUntil([&] { return !coin.activeSelf(); }, 700));
    // Thrown from another place than the first time, so a position left over from the earlier
    // flight would show.
    pool().money({8, 1, 0});
    const Money& m = *coin.GetComponent<Money>();
    EXPECT_TRUE(coin.activeSelf());
    EXPECT_EQ(m.state, 1);
    EXPECT_EQ(m.angle, 0);
    EXPECT_EQ(coin.localEulerAngles(), fm::Vec3{});
    EXPECT_EQ(m.posVec3, (fm::Vec3{8, 1, 0}));
    // Coming to rest switched the clip off, so reuse has to switch it on again.
    EXPECT_TRUE(m.clip->enabled);
    // The end of life is counted from the new throw; the tolerance is a little more than one
    // frame.
    EXPECT_NEAR(m.time, game.now() + 10, 0.02f);
}

}  // namespace
