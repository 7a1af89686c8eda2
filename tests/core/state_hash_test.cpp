// stateHash in the state dump: the same state gives the same hash, and the smallest difference in what the
// game holds (the last bit of a position, a hidden object, a text, a saved value or its type) changes it.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <set>

#include "core/state_dump.h"
#include "game_fixture.h"

namespace {

// Checks the state dump's hash from both sides: read twice it stays the same, and a tiny change
// gives a value not seen before. Hash makes a fresh dump at each call and takes no Game, so a game
// must be started first. The second test runs no frame between its hashes, since a frame alone
// moves the clock and with it the hash.
std::string Hash() {
    return DumpState()["stateHash"].get<std::string>();
}

TEST(StateHash, IsSixteenHexDigitsAndRepeatsForTheSameState) {
    fm::PreferencesStore store;
    Game game(store);
    game.StartToMap();
    const std::string h = Hash();
    ASSERT_EQ(h.size(), 16u);
    EXPECT_EQ(h.find_first_not_of("0123456789abcdef"), std::string::npos) << h;
    EXPECT_EQ(Hash(), h) << "reading the state changes nothing";
    game.Frames(1);
    EXPECT_NE(Hash(), h) << "a frame later the clock differs";
}

TEST(StateHash, TheSmallestDifferenceChangesIt) {
    struct Case {
        const char* what;
        std::function<void(Game&)> change, undo;
    };
    auto helic = [](Game& g) -> fm::SceneObject& { return *g.engine.FindShown("helic"); };
    const Case cases[] = {
        {"the last bit of a position",
         [&](Game& g) {
             fm::Vec3 p = helic(g).localPosition();
             // Flipping the lowest bit moves x by the smallest step a float has there, and
             // flipping it again restores the exact bits. Adding and subtracting a small number
             // could round to something else.
             p.x = std::bit_cast<float>(std::bit_cast<uint32_t>(p.x) ^ 1u);
             helic(g).SetLocalPosition(p);
         },
         [&](Game& g) {
             fm::Vec3 p = helic(g).localPosition();
             p.x = std::bit_cast<float>(std::bit_cast<uint32_t>(p.x) ^ 1u);
             helic(g).SetLocalPosition(p);
         }},
        {"an object hidden", [&](Game& g) { helic(g).SetActive(false); },
         [](Game& g) { g.engine.FindByName("helic")->SetActive(true); }},
        {"a text",
         [](Game& g) {
             // Only the first object with a non-empty text changes. The undo walks the same list
             // and stops at the same object, as the added space cannot leave its text empty.
             for (fm::SceneObject* o : g.engine.AllObjects())
                 if (auto* t = o->GetComponent<fm::UIText>(); t && !t->text.empty()) {
                     t->text += " ";
                     return;
                 }
         },
         [](Game& g) {
             for (fm::SceneObject* o : g.engine.AllObjects())
                 if (auto* t = o->GetComponent<fm::UIText>(); t && !t->text.empty()) {
                     t->text.pop_back();
                     return;
                 }
         }},
        {"a saved value", [](Game& g) { g.prefs.SetInt("total_money", g.prefs.GetInt("total_money") + 1); },
         [](Game& g) { g.prefs.SetInt("total_money", g.prefs.GetInt("total_money") - 1); }},
        {"a new saved key holding the float 1.0", [](Game& g) { g.prefs.SetFloat("probe", 1.0f); },
         [](Game& g) { g.prefs.DeleteKey("probe"); }},
        {"the same key holding the int 1", [](Game& g) { g.prefs.SetInt("probe", 1); },
         [](Game& g) { g.prefs.DeleteKey("probe"); }},
    };
    fm::PreferencesStore store;
    Game game(store);
    game.StartToMap();
    ASSERT_NE(game.engine.FindShown("helic"), nullptr);
    const std::string before = Hash();
    // Seeded with the unchanged hash, so one insert compares a change with the start and with the
    // earlier cases. That is how the float 1.0 and the int 1 under one key are told apart.
    std::set<std::string> seen{before};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(game);
        const std::string changed = Hash();
        EXPECT_TRUE(seen.insert(changed).second) << "no new hash";
        c.undo(game);
        EXPECT_EQ(Hash(), before) << "put back, the state hashes as before";
    }
}

}  // namespace
