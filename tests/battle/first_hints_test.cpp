// First-time hints: the crosshair's first, then each ability button's when it can be used, one at a
// time, gone when used or after their time, never shown again, and hidden while the battle stands.
#include <nlohmann/json.hpp>

#include "battle_fixture.h"
#include "core/comfort.h"
#include "core/state_dump.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace {

struct FirstHints : BattleFixture {
    void TearDown() override { Comfort::UseMemory(); }
    std::string Hint() { return DumpState()["hint"].get<std::string>(); }
    fm::Rect Box(const std::string& name) {
        fm::Rect r;
        EXPECT_TRUE(fm::CanvasRectOf(*game.engine.FindByName(name), r)) << name;
        return r;
    }
};

TEST_F(FirstHints, TheCrosshairsComesFirstGoesWhenItIsDraggedAndIsNeverShownAgain) {
    StartWith({}, {.stopLineX = 200});
    EXPECT_EQ(Hint(), "") << "not at once";
    Seconds(1.6f);
    ASSERT_EQ(Hint(), "aim");
    EXPECT_TRUE(Shown("hintBubble"));
    // Pointing at the crosshair: the tail's tip above it.
    const fm::Vec2 aim =
        fm::CanvasScreen(game.backend.ScreenSize())
            .ToCanvas(fm::Camera::main()->WorldToScreenPoint(game.engine.FindByName("Aim")->position()));
    EXPECT_NEAR(Box("hintTail").Center().x, aim.x, 1.0f);
    EXPECT_GT(Box("hintTail").y, aim.y);
    // A pause hides it, and its time stands still.
    gm().isPlay = false;
    game.Frames(2);
    EXPECT_FALSE(Shown("hintBubble"));
    gm().isPlay = true;
    // The player drags the crosshair: it has done its work.
    const fm::Vec2 at = fm::Camera::main()->WorldToScreenPoint(game.engine.FindByName("Aim")->position());
    game.backend.PointerDown(at);
    game.Frames(2);
    game.backend.PointerUp(at);
    game.Frames(1);
    EXPECT_EQ(Hint(), "");
    EXPECT_TRUE(Comfort::Seen("aim"));
    Seconds(1.1f);
    EXPECT_EQ(Hint(), "knife") << "the next, a moment later";
    EXPECT_NEAR(Box("hintTail").Center().x, Box("BtnKnife.InitTrace").Center().x, 1.0f);
    Seconds(7.1f);
    EXPECT_EQ(Hint(), "") << "gone after its time";
    EXPECT_TRUE(Comfort::Seen("knife"));
}

TEST_F(FirstHints, ALockedButtonHasNoHintAndOneSeenIsNotShownInTheNextBattle) {
    Comfort::MarkSeen("aim");
    Comfort::MarkSeen("knife");
    gm().upgradeArr[4] = -1;  // no grenades
    StartWith({}, {.stopLineX = 200});
    Seconds(3);
    EXPECT_EQ(Hint(), "");
}

}  // namespace
