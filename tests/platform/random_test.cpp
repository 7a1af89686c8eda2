// The seedable source of random numbers and its ranges.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace fm {
namespace {

TEST(Random, OneSeedRepeatsTheSameNumbers) {
    auto draw = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<uint64_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(Random::Next());
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(Random, FloatRangesStayWithinBothEndsAndReachThem) {
    // Pairs whose span does not round back to the upper end: a + (b - a) is above b for the first and
    // below it for the second.
    const std::pair<float, float> cases[] = {{-1.3f, 0.7f}, {-0.7f, 1.1f}, {0.0f, 1.0f}, {2.0f, -3.0f}};
    for (auto [a, b] : cases) {
        SCOPED_TRACE(::testing::Message() << a << " to " << b);
        Random::Seed(1);
        const float lo = std::min(a, b), hi = std::max(a, b);
        bool sawA = false, sawB = false;
        int outside = 0;
        // The ends come once in 2^24 draws each; with this seed both come within 11 million.
        for (int i = 0; i < 40'000'000 && !(sawA && sawB); ++i) {
            const float r = Random::Range(a, b);
            if (r < lo || r > hi) ++outside;
            sawA = sawA || r == a;
            sawB = sawB || r == b;
        }
        EXPECT_EQ(outside, 0);
        EXPECT_TRUE(sawA);
        EXPECT_TRUE(sawB);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, IntRangesIncludeTheLowerEndOnlyAndAreEven) {
    Random::Seed(3);
    std::map<int, int> seen;
    const int draws = 80'000;
    for (int i = 0; i < draws; ++i) ++seen[Random::Range(-2, 2)];
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.begin()->first, -2);
    EXPECT_EQ(seen.rbegin()->first, 1);
    for (auto [value, n] : seen) EXPECT_NEAR(n, draws / 4, draws / 100) << value;
    for (auto [a, b] : {std::pair{5, 5}, std::pair{5, 2}, std::pair{-1, -9}})
        EXPECT_EQ(Random::Range(a, b), a);
    for (int i = 0; i < 1000; ++i) {
        const int r = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(r, INT_MAX);
        EXPECT_EQ(Random::Range(9, 10), 9);
    }
}

TEST(Random, ValueCoversZeroToOne) {
    Random::Seed(5);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100'000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

}  // namespace
}  // namespace fm
