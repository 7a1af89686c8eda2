// Scene objects' named operations, with and without a number, and the object behind a handle: how a
// script reaches one whose class it does not include.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "world.h"

namespace fm {
namespace {

// Takes the entries an enemy of the game takes, and notes each call.
class Taker : public Script {
  public:
    std::vector<std::string> calls;
    Taker() {
        Expose("Open", [this] { calls.push_back("Open"); });
        Expose("Damage", [this](int n) { calls.push_back("Damage " + std::to_string(n)); });
    }
};

TEST(Operations, ANumberGoesOnlyToTheOperationThatTakesOne) {
    World w;
    SceneObject& o = w.engine.CreateObject("o");
    Taker& a = o.AddComponent<Taker>();
    Taker& b = o.AddComponent<Taker>();
    o.AddComponent<Script>();

    struct Case {
        const char* name;
        bool withNumber;
        bool found;
    };
    for (const Case c : {Case{"Open", false, true}, Case{"Damage", true, true}, Case{"Open", true, false},
                         Case{"Damage", false, false}, Case{"Heal", true, false}}) {
        const bool found = c.withNumber ? o.SendOperation(c.name, 7) : o.SendOperation(c.name);
        EXPECT_EQ(found, c.found) << c.name << (c.withNumber ? " with a number" : "");
    }
    const std::vector<std::string> want{"Open", "Damage 7"};
    EXPECT_EQ(a.calls, want) << "every script of the object that has it";
    EXPECT_EQ(b.calls, want);

    EXPECT_TRUE(o.TakesOperation("Open"));
    EXPECT_TRUE(o.TakesOperation("Damage"));
    EXPECT_FALSE(o.TakesOperation("Heal"));
    EXPECT_FALSE(w.engine.CreateObject("plain").TakesOperation("Open"));
}

// ObjectOf needs no definition of the script's class (the hero keeps his target so); here it is only
// checked for what it gives.
TEST(Operations, AHandleGivesItsObjectAndNothingOnceItIsGone) {
    World w;
    SceneObject& o = w.engine.CreateObject("o");
    const Ref<Taker> held = o.AddComponent<Taker>();
    EXPECT_EQ(ObjectOf(held), &o);
    EXPECT_EQ(ObjectOf(Ref<Taker>()), nullptr);
    Destroy(o);
    EXPECT_EQ(ObjectOf(held), &o) << "until the end of the frame";
    w.Frames(1);
    EXPECT_EQ(ObjectOf(held), nullptr);
}

}  // namespace
}  // namespace fm
