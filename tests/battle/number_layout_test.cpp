// Where damage numbers go: a hit on a spot that has just shown a number adds to it and a later one takes
// its place, hits near other floating numbers go beside them so that no two ever run into each other as
// they rise, and every number keeps inside the view.
#include "battle/number_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween.h"

namespace {

const NumberView kView{-10, 10, -5, 4};
constexpr float kSize = number_layout::kFontSize;

struct SpotCase {
    const char* what;
    ShownNumber shown;
    fm::Vec2 at;
    bool hero;
    bool merges, replaces;
};

class Spots : public ::testing::TestWithParam<SpotCase> {};

TEST_P(Spots, AYoungNumberOfTheSameSideOnTheSameSpotTakesTheHitInAndAnOlderOneGivesWay) {
    const SpotCase& c = GetParam();
    const NumberPlacement p = number_layout::Place({c.shown}, c.at, c.hero, 3, kSize, kView);
    EXPECT_EQ(p.mergeWith, c.merges ? 0 : -1) << c.what;
    EXPECT_EQ(p.retire, c.replaces ? std::vector<int>{0} : std::vector<int>{}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, Spots,
    ::testing::Values(
        SpotCase{"the same spot at once", {{2, 1}, {2, 1}, {2, 1}, 0, false, 3}, {2, 1}, false, true, false},
        SpotCase{
            "risen a little", {{2, 1.4f}, {2.1f, 1}, {2.1f, 1}, 0.2f, false, 3}, {2, 1}, false, true, false},
        SpotCase{"the same spot a moment later",
                 {{2, 1.9f}, {2, 1}, {2, 1}, 0.5f, false, 3},
                 {2, 1},
                 false,
                 false,
                 true},
        SpotCase{
            "the hero's and an enemy's", {{2, 1}, {2, 1}, {2, 1}, 0, true, 3}, {2, 1}, false, false, false},
        SpotCase{
            "another enemy beside it", {{3, 1}, {3, 1}, {3, 1}, 0, false, 3}, {2, 1}, false, false, false},
        SpotCase{"the hero hit again a step on",
                 {{3, 1}, {3, 1}, {2, 1}, 0.1f, true, 3},
                 {3, 1},
                 true,
                 true,
                 false},
        SpotCase{"the hero hit again further on",
                 {{4, 1.5f}, {4, 1}, {2, 1}, 0.5f, true, 3},
                 {4, 1},
                 true,
                 false,
                 true}));

// The pool's numbers as they rise, step by step, with the game's curve.
struct Floating {
    std::vector<ShownNumber> shown;
    void Step(float dt) {
        for (ShownNumber& n : shown) {
            n.age += dt;
            n.at.y =
                n.start.y + number_layout::kRise * fm::Evaluate(fm::Ease::OutQuint, std::min(n.age, 1.0f));
        }
        std::erase_if(shown, [](const ShownNumber& n) { return n.age >= 1.0f; });
    }
    void Hit(fm::Vec2 at, int chars) {
        const NumberPlacement p = number_layout::Place(shown, at, false, chars, kSize, kView);
        if (p.mergeWith >= 0) return;
        for (auto i = p.retire.rbegin(); i != p.retire.rend(); ++i) shown.erase(shown.begin() + *i);
        shown.push_back({p.at, p.at, at, 0, false, chars});
    }
    // Two numbers' texts cover each other.
    std::string Overlapping() const {
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const ShownNumber &a = shown[i], &b = shown[j];
                const float w =
                    0.5f * number_layout::kCharWidth * kSize * static_cast<float>(a.width + b.width);
                if (std::abs(a.at.x - b.at.x) < w && std::abs(a.at.y - b.at.y) < 0.9f * kSize)
                    return std::to_string(a.at.x) + "," + std::to_string(a.at.y) + " and " +
                           std::to_string(b.at.x) + "," + std::to_string(b.at.y);
            }
        return "";
    }
};

struct Volley {
    const char* what;
    float every;                  // seconds between volleys
    std::vector<fm::Vec2> spots;  // hit together in each volley
};

class Volleys : public ::testing::TestWithParam<Volley> {};

TEST_P(Volleys, NoTwoNumbersEverCoverEachOtherAsTheyRise) {
    const Volley& v = GetParam();
    Floating f;
    const float dt = 1.0f / 60;
    float next = 0;
    for (float t = 0; t < 4; t += dt) {
        if (t >= next) {
            for (fm::Vec2 spot : v.spots) f.Hit(spot, 4);
            next += v.every;
        }
        f.Step(dt);
        ASSERT_EQ(f.Overlapping(), "") << v.what << " at " << t << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, Volleys,
    ::testing::Values(Volley{"the hero's pistol on one enemy", 0.5f, {{3, 0}}},
                      Volley{"the machine gun on one enemy", 0.1f, {{3, 0}}},
                      Volley{"the crosshair and the pistol on two side by side", 0.3f, {{3, 0}, {3.6f, 0}}},
                      Volley{"grenades on three standing close", 1.5f, {{3, 0}, {3.5f, 0.1f}, {4, 0}}},
                      Volley{"a rifleman and a window above him", 0.4f, {{3, 0}, {3.2f, 0.8f}}}));

struct InsideCase {
    fm::Vec2 at;
    fm::Vec2 expected;
};

class Inside : public ::testing::TestWithParam<InsideCase> {};

TEST_P(Inside, ATextIsMovedTheLeastToKeepInsideTheViewWithRoomForItsRise) {
    const InsideCase& c = GetParam();
    const fm::Vec2 got = number_layout::Inside(c.at, 4, kSize, 1.0f, kView);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
}

// Four characters of 0.45: 1.116 wide; half its height 0.225.
INSTANTIATE_TEST_SUITE_P(Numbers, Inside,
                         ::testing::Values(InsideCase{{0, 0}, {0, 0}},
                                           InsideCase{{9.8f, 0}, {10 - 0.558f, 0}},
                                           InsideCase{{-12, 1}, {-10 + 0.558f, 1}},
                                           InsideCase{{0, 3.5f}, {0, 4 - 0.225f - 1}}));

TEST(NumberPlaces, AViewNarrowerThanTheTextCentresIt) {
    const NumberView narrow{0, 0.5f, -5, 4};
    EXPECT_FLOAT_EQ(number_layout::Inside({3, 0}, 4, kSize, 0, narrow).x, 0.25f);
}

}  // namespace
