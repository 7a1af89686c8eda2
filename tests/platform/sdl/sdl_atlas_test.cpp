// Texture pages: where pictures go, the room freed pictures leave, and pages that go when empty; and
// what of a picture is clear and what opaque.
#include "platform/sdl/sdl_atlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace fm::test {
namespace {

class Pages : public ::testing::Test {
  protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // A picture of one colour, `w` x `h`.
    bool Place(sdl::Atlas& atlas, int w, int h, sdl::AtlasSlot& slot, sdl::TexRegion& region) {
        pixels_.assign(static_cast<size_t>(w) * h, 0xFF336699u);
        return atlas.Place(pixels_.data(), w * 4, w, h, slot, region);
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<uint32_t> pixels_;
};

TEST_F(Pages, PicturesShareAPageWithinTheirOwnCornersOfIt) {
    sdl::Atlas atlas(renderer_, 256, 128, 64);
    std::vector<sdl::AtlasSlot> slots(12);
    std::vector<sdl::TexRegion> regions(12);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(Place(atlas, 20 + i, 10 + i % 3 * 10, slots[i], regions[i])) << i;
    EXPECT_EQ(atlas.pages(), 1u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(regions[i].texture, regions[0].texture);
        EXPECT_NEAR((regions[i].u1 - regions[i].u0) * 256, 20 + i, 1e-3);
        EXPECT_NEAR((regions[i].v1 - regions[i].v0) * 128, 10 + i % 3 * 10, 1e-3);
        // No two pictures meet, borders included.
        for (int j = 0; j < i; ++j) {
            const auto& a = slots[i];
            const auto& b = slots[j];
            EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y)
                << "with " << j;
        }
    }
    sdl::TexRegion white;
    ASSERT_TRUE(atlas.White(regions[0].texture, white));
    EXPECT_FALSE(atlas.White(nullptr, white));
}

TEST_F(Pages, FreedRoomServesAgainAndAnEmptyPageGoes) {
    sdl::Atlas atlas(renderer_, 256, 128, 64);
    std::vector<sdl::AtlasSlot> slots;
    sdl::TexRegion region;
    // Fill a page and a bit of the next.
    while (atlas.pages() < 2) {
        slots.emplace_back();
        ASSERT_TRUE(Place(atlas, 40, 30, slots.back(), region));
    }
    const size_t onePage = slots.size() - 1;
    for (size_t i = 0; i < onePage; ++i) atlas.Free(slots[i]);
    EXPECT_EQ(atlas.pages(), 1u) << "the first page had nothing left";
    for (size_t i = 0; i < onePage; ++i) ASSERT_TRUE(Place(atlas, 40, 30, slots[i], region));
    EXPECT_EQ(atlas.pages(), 2u) << "the freed room took them all again";
    for (auto& s : slots) atlas.Free(s);
    EXPECT_EQ(atlas.pages(), 0u);
    EXPECT_EQ(atlas.bytes(), 0u);
}

TEST_F(Pages, BigPicturesKeepTexturesOfTheirOwn) {
    sdl::Atlas atlas(renderer_, 256, 128, 64);
    sdl::AtlasSlot slot;
    sdl::TexRegion region;
    EXPECT_FALSE(atlas.Takes(255, 10)) << "wider than a page, border included";
    EXPECT_FALSE(atlas.Takes(10, 65)) << "taller than a page's pictures";
    EXPECT_FALSE(Place(atlas, 10, 65, slot, region));
    EXPECT_FALSE(slot);
    EXPECT_EQ(atlas.pages(), 0u);
}

TEST_F(Pages, AClearedAtlasForgetsItsSlots) {
    sdl::Atlas atlas(renderer_, 256, 128, 64);
    sdl::AtlasSlot old;
    sdl::TexRegion region;
    ASSERT_TRUE(Place(atlas, 30, 30, old, region));
    atlas.Clear();
    EXPECT_EQ(atlas.pages(), 0u);
    sdl::AtlasSlot slot;
    ASSERT_TRUE(Place(atlas, 200, 60, slot, region));
    atlas.Free(old);  // a slot of the pages that went: nothing happens to the new one
    EXPECT_EQ(atlas.pages(), 1u);
    // Nor is a stale slot's room taken for granted when a picture comes with it.
    sdl::AtlasSlot stale = old;
    stale = slot;
    atlas.Clear();
    ASSERT_TRUE(Place(atlas, 200, 60, stale, region));
    EXPECT_EQ(atlas.pages(), 1u);
    EXPECT_EQ(atlas.usedBytes(), sdl::Atlas::Footprint(200, 60) * 4);
}

// The sizes of a scene's pictures: backdrop strips, panels, buttons, icons, the frames of a figure.
std::vector<std::pair<int, int>> SceneSizes() {
    std::vector<std::pair<int, int>> sizes = {{1317, 275}, {1317, 234}, {1317, 206}, {640, 454}, {507, 307},
                                              {352, 176},  {124, 357},  {165, 227},  {179, 206}, {247, 138},
                                              {247, 138},  {234, 131},  {467, 81},   {534, 27},  {534, 27}};
    for (int i = 0; i < 40; ++i) sizes.push_back({40 + i * 7 % 90, 50 + i * 13 % 120});
    for (int i = 0; i < 20; ++i) sizes.push_back({16 + i % 5 * 8, 16 + i % 3 * 8});
    return sizes;
}

TEST_F(Pages, PicturesPlannedTogetherShareOnePageTheyFillClosely) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "a scene with backdrop strips" : "a scene of small pictures");
        sdl::Atlas atlas(renderer_, 2048, 128, 512);
        std::vector<std::pair<int, int>> sizes = SceneSizes();
        if (!wide) sizes.erase(sizes.begin(), sizes.begin() + 3);
        std::vector<sdl::AtlasSlot> slots(sizes.size());
        std::vector<sdl::PlannedPicture> planned;
        size_t footprint = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            planned.push_back({sizes[i].first, sizes[i].second, &slots[i]});
            footprint += sdl::Atlas::Footprint(sizes[i].first, sizes[i].second);
        }
        sdl::AtlasSlot tall;
        planned.push_back({600, 700, &tall});  // too tall for a page: no room, and nothing breaks
        atlas.Plan(planned);
        EXPECT_FALSE(tall);
        EXPECT_EQ(atlas.pages(), 1u);
        EXPECT_EQ(atlas.usedBytes(), footprint * 4);
        EXPECT_GE(static_cast<double>(atlas.usedBytes()) / static_cast<double>(atlas.bytes()), 0.8)
            << atlas.bytes() / 4 << " pixels of page for " << footprint;
        // The pictures come in another order than planned (as their workers finish), into their rooms.
        sdl::TexRegion region;
        for (size_t k = 0; k < sizes.size(); ++k) {
            const size_t i = (k * 7) % sizes.size();
            const sdl::AtlasSlot room = slots[i];
            ASSERT_TRUE(room) << i;
            ASSERT_TRUE(Place(atlas, sizes[i].first, sizes[i].second, slots[i], region)) << i;
            EXPECT_EQ(slots[i].x, room.x);
            EXPECT_EQ(slots[i].y, room.y);
            for (size_t j = 0; j < i; ++j) {
                const auto& a = slots[i];
                const auto& b = slots[j];
                EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y)
                    << i << " meets " << j;
            }
        }
        EXPECT_EQ(atlas.pages(), 1u);
    }
}

TEST_F(Pages, RoomPlannedIsKeptForTheRestAndFreedWithTheirPictures) {
    sdl::Atlas atlas(renderer_, 1024, 128, 256);
    std::vector<sdl::AtlasSlot> slots(6);
    std::vector<sdl::PlannedPicture> planned;
    for (auto& s : slots) planned.push_back({200, 100, &s});
    // Room beside them for three lines of text that come along.
    for (int i = 0; i < 3; ++i) planned.push_back({150, 20, nullptr});
    atlas.Plan(planned);
    ASSERT_EQ(atlas.pages(), 1u);
    const size_t bytes = atlas.bytes();
    // Unplanned pictures take the room left, never a planned one's.
    std::vector<sdl::AtlasSlot> texts(3);
    sdl::TexRegion region;
    for (auto& text : texts) {
        ASSERT_TRUE(Place(atlas, 150, 20, text, region));
        for (const auto& s : slots)
            EXPECT_TRUE(text.x + text.w <= s.x || s.x + s.w <= text.x || text.y + text.h <= s.y ||
                        s.y + s.h <= text.y);
    }
    EXPECT_EQ(atlas.pages(), 1u);
    EXPECT_EQ(atlas.bytes(), bytes);
    // A picture that never comes (it failed) gives its room back; the page goes with the last.
    atlas.Free(slots[0]);
    EXPECT_FALSE(slots[0]);
    for (size_t i = 1; i < slots.size(); ++i) ASSERT_TRUE(Place(atlas, 200, 100, slots[i], region));
    for (auto& t : texts) atlas.Free(t);
    for (auto& s : slots) atlas.Free(s);
    EXPECT_EQ(atlas.pages(), 0u);
}

// ---- what of a picture shows

// A picture of w x h pixels, of the alpha `alpha` gives each.
std::vector<uint32_t> Pixels(int w, int h, const std::function<uint32_t(int x, int y)>& alpha) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = alpha(x, y) << 24 | 0x336699u;
    return p;
}

// The clear box grows by a pixel where it ends inside the picture and the opaque one shrinks by a pixel
// there, so that filtering never reads past either; at the picture's own edges neither moves.
TEST(Coverage, TheClearMarginsAndTheLargestOpaqueRectangleAPixelInside) {
    struct Case {
        const char* what;
        int w, h;
        std::function<uint32_t(int, int)> alpha;
        SDL_FRect ink, opaque;
    };
    const Case cases[] = {
        {"opaque all over", 10, 10, [](int, int) { return 255u; }, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"clear all over", 10, 10, [](int, int) { return 0u; }, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"a band across rows 3 to 6",
         10,
         10,
         [](int, int y) { return y >= 3 && y <= 6 ? 255u : 0u; },
         {0, 0.2f, 1, 0.6f},
         {0, 0.4f, 1, 0.2f}},
        {"soft all round an opaque middle",
         10,
         10,
         [](int x, int y) { return x == 0 || y == 0 || x == 9 || y == 9 ? 128u : 255u; },
         {0, 0, 1, 1},
         {0.2f, 0.2f, 0.6f, 0.6f}},
        {"the larger of two opaque blocks",
         20,
         10,
         [](int x, int y) {
             const bool small = x < 3 && y < 3, large = x >= 10 && y >= 6;  // 9 and 40 pixels
             return small || large ? 255u : 0u;
         },
         {0, 0, 1, 1},
         {0.55f, 0.7f, 0.45f, 0.3f}},
        {"nowhere whole", 10, 10, [](int, int) { return 254u; }, {0, 0, 1, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> p = Pixels(c.w, c.h, c.alpha);
        const sdl::Coverage cover = sdl::MeasureCoverage(p.data(), c.w, c.h);
        for (const auto& [got, want] : {std::pair{cover.ink, c.ink}, std::pair{cover.opaque, c.opaque}}) {
            EXPECT_NEAR(got.x, want.x, 1e-6);
            EXPECT_NEAR(got.y, want.y, 1e-6);
            EXPECT_NEAR(got.w, want.w, 1e-6);
            EXPECT_NEAR(got.h, want.h, 1e-6);
        }
        EXPECT_FALSE(cover.stripped) << "too narrow for strips";
    }
}

// A wide picture keeps each strip's rows of ink: taking in two columns beside the strip, which its
// filtering reads, and grown by a pixel up and down.
TEST(Coverage, AWidePictureKeepsTheRowsOfInkOfEachStrip) {
    const int w = sdl::Coverage::kLeastStripped, h = 20, strip = w / sdl::Coverage::kStrips;
    // A post in strip 3, rows 12 to 15; a dot on the first column of strip 8, row 2.
    const std::vector<uint32_t> p = Pixels(w, h, [&](int x, int y) {
        return (x >= 3 * strip + 5 && x < 3 * strip + 9 && y >= 12 && y <= 15) || (x == 8 * strip && y == 2)
                   ? 255u
                   : 0u;
    });
    const sdl::Coverage cover = sdl::MeasureCoverage(p.data(), w, h);
    ASSERT_TRUE(cover.stripped);
    for (int k = 0; k < sdl::Coverage::kStrips; ++k) {
        SCOPED_TRACE(k);
        if (k == 3) {
            EXPECT_FLOAT_EQ(cover.top[k], 11.0f / h);
            EXPECT_FLOAT_EQ(cover.bottom[k], 17.0f / h);
        } else if (k == 7 || k == 8) {  // the dot is in 8 and within two columns of 7
            EXPECT_FLOAT_EQ(cover.top[k], 1.0f / h);
            EXPECT_FLOAT_EQ(cover.bottom[k], 4.0f / h);
        } else {
            EXPECT_EQ(cover.top[k], cover.bottom[k]) << "clear";
        }
    }
    const std::vector<uint32_t> narrower = Pixels(w - 1, h, [](int, int) { return 255u; });
    EXPECT_FALSE(sdl::MeasureCoverage(narrower.data(), w - 1, h).stripped);
}

}  // namespace
}  // namespace fm::test
