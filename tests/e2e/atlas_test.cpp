// Texture pages: where pictures go, the room freed pictures leave, and pages that go when empty.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sdl_atlas.h"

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

TEST_F(Pages, AClearedAtlasForgetsItsSlotsAndPlansItsNextPage) {
    sdl::Atlas atlas(renderer_, 256, 128, 64);
    sdl::AtlasSlot old;
    sdl::TexRegion region;
    ASSERT_TRUE(Place(atlas, 30, 30, old, region));
    atlas.Clear();
    EXPECT_EQ(atlas.pages(), 0u);
    // A page planned for what is known to come: higher than the usual 128 rows, but not much.
    atlas.PlanPage(sdl::Atlas::Footprint(200, 60) * 3);
    sdl::AtlasSlot slot;
    ASSERT_TRUE(Place(atlas, 200, 60, slot, region));
    EXPECT_GT(atlas.bytes(), 256u * 128u * 4u);
    EXPECT_LE(atlas.bytes(), 256u * 256u * 4u);
    atlas.Free(old);  // a slot of the pages that went: nothing happens to the new one
    EXPECT_EQ(atlas.pages(), 1u);
}

}  // namespace
}  // namespace fm::test
