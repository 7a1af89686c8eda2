// Where damage numbers go: a hit on a spot that has just shown a number adds to it, a hit near a floating
// number finds a free place, and every number keeps inside the view.
#include "battle/number_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const NumberView kView{-10, 10, -5, 4};
constexpr float kSize = number_layout::kFontSize;

struct MergeCase {
    const char* what;
    ShownNumber shown;
    fm::Vec2 at;
    bool hero;
    bool merges;
};

class Merging : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merging, OnlyAYoungNumberOfTheSameSideOnTheSameSpotTakesAHitIn) {
    const MergeCase& c = GetParam();
    const NumberPlacement p = number_layout::Place({c.shown}, c.at, c.hero, 3, kSize, kView);
    EXPECT_EQ(p.mergeWith, c.merges ? 0 : -1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, Merging,
    ::testing::Values(
        MergeCase{"the same spot at once", {{2, 1}, 0, false, 3}, {2, 1}, false, true},
        MergeCase{
            "a little higher: it has begun to rise", {{2.1f, 1.4f}, 0.2f, false, 3}, {2, 1}, false, true},
        MergeCase{"too old", {{2, 1}, 0.35f, false, 3}, {2, 1}, false, false},
        MergeCase{"the hero's beside an enemy's", {{2, 1}, 0, true, 3}, {2, 1}, false, false},
        MergeCase{"another enemy beside it", {{3, 1}, 0, false, 3}, {2, 1}, false, false}));

// Two text boxes of `chars` characters overlap.
bool Overlap(fm::Vec2 a, fm::Vec2 b, int chars) {
    const float w = number_layout::kCharWidth * kSize * static_cast<float>(chars);
    return std::abs(a.x - b.x) < w && std::abs(a.y - b.y) < kSize;
}

TEST(NumberPlaces, ANumberNearFloatingOnesGoesWhereItCoversNone) {
    std::vector<ShownNumber> shown;
    // Six hits on enemies standing close together, one after another: none lands on another.
    const fm::Vec2 hits[] = {{0, 0}, {0.5f, 0}, {0.2f, 0.1f}, {-0.3f, 0}, {0.4f, 0.2f}, {0, 0}};
    for (fm::Vec2 hit : hits) {
        const NumberPlacement p = number_layout::Place(shown, hit, false, 4, kSize, kView);
        ASSERT_EQ(p.mergeWith, -1);
        for (const ShownNumber& n : shown) EXPECT_FALSE(Overlap(p.at, n.at, 4)) << p.at.x << " " << p.at.y;
        shown.push_back({p.at, 0.5f, false, 4});
    }
}

TEST(NumberPlaces, UnderTheTopOfTheViewANumberGoesAsideRatherThanUp) {
    const float y = kView.top - 0.5f * kSize - number_layout::kRise;  // as high as a number may start
    const std::vector<ShownNumber> shown{{{0, y}, 0.5f, false, 4}};
    const NumberPlacement p = number_layout::Place(shown, {0, y}, false, 4, kSize, kView);
    EXPECT_FALSE(Overlap(p.at, shown[0].at, 4));
    EXPECT_LE(p.at.y, y);
}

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
