// The battlefield builder: each mission theme brings its region's backdrop, layer by layer.
#include "content/battlefield.h"

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/render.h"

namespace {

TEST(Battlefield, EachThemeShowsItsRegionsBackdrop) {
    struct Case {
        fm::Theme theme;
        const char* folder;
    };
    for (const Case c : {Case{fm::Theme::Fields, "Battle/Fields/"}, Case{fm::Theme::Town, "Battle/Town/"},
                         Case{fm::Theme::Snow, "Battle/Snow/"}}) {
        fm::PreferencesStore store;
        Game game{store};
        game.StartToMap();
        game.engine.RegisterScene("TestBattle", [c] { fm::BuildBattlefield({.theme = c.theme}); });
        game.engine.LoadScene("TestBattle");
        game.Frames(2);
        for (const char* layer : {"Sky", "Far", "Middle", "Near", "Ground"}) {
            fm::SceneObject* o = game.engine.FindByName(layer);
            ASSERT_NE(o, nullptr) << fm::ThemeName(c.theme) << " " << layer;
            const auto* r = o->GetComponent<fm::SpriteRenderer>();
            ASSERT_TRUE(r && r->sprite) << fm::ThemeName(c.theme) << " " << layer;
            EXPECT_EQ(r->sprite->path, std::string(c.folder) + layer);
        }
    }
}

}  // namespace
