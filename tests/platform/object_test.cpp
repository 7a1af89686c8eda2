// Scene objects: transforms through their parents, sibling order, named operations with and without a
// number, and the object behind a handle (how a script reaches one whose class it does not include).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "screens.h"
#include "world.h"

namespace fm {
namespace {

TEST(Transforms, WorldValuesGoThroughParentsRotationAndScale) {
    World w;
    SceneObject& root = w.engine.CreateObject("Root");
    root.SetPosition({10, 0, 0});
    root.SetLocalEulerAngles({0, 0, 90});
    root.SetLocalScale({2, 2, 1});
    SceneObject& child = w.engine.CreateObject("Child", &root);
    child.SetLocalPosition({1, 0, 0});
    SceneObject& grandchild = w.engine.CreateObject("Grandchild", &child);
    grandchild.SetLocalPosition({0, 1, 0});
    ExpectVec(child.position(), {10, 2, 0});
    ExpectVec(grandchild.position(), {8, 2, 0});
    ExpectVec(grandchild.lossyScale(), {2, 2, 1});
    EXPECT_NEAR(grandchild.eulerAngles().z, 90, 1e-3f);
    grandchild.SetPosition({0, 0, 0});
    ExpectVec(grandchild.position(), {0, 0, 0});
    ExpectVec(grandchild.localPosition(), {-1, 5, 0});
    ExpectVec(root.TransformPoint({1, 1, 0}), {8, 2, 0});

    // A turn of 180 about y mirrors what is under it.
    SceneObject& mirror = w.engine.CreateObject("Mirror");
    mirror.SetLocalEulerAngles({0, 180, 0});
    SceneObject& gun = w.engine.CreateObject("Gun", &mirror);
    gun.SetLocalPosition({1, 0.5f, 0});
    ExpectVec(gun.position(), {-1, 0.5f, 0});
}

TEST(Transforms, SetParentKeepsTheWorldPlaceWhenAsked) {
    World w;
    SceneObject& p = w.engine.CreateObject("P");
    p.SetPosition({5, 5, 0});
    p.SetLocalEulerAngles({0, 0, 30});
    p.SetLocalScale({2, 0.5f, 1});
    SceneObject& o = w.engine.CreateObject("O");
    o.SetPosition({1, 2, 3});
    o.SetLocalEulerAngles({0, 0, 45});
    o.SetParent(&p);
    ExpectVec(o.position(), {1, 2, 3});
    EXPECT_NEAR(o.eulerAngles().z, 45, 1e-3f);
    EXPECT_EQ(o.parent(), &p);
    o.SetParent(nullptr);
    ExpectVec(o.position(), {1, 2, 3});
    EXPECT_NEAR(o.eulerAngles().z, 45, 1e-3f);
    ExpectVec(o.localScale(), {1, 1, 1});

    SceneObject& q = w.engine.CreateObject("Q");
    q.SetLocalPosition({3, 0, 0});
    q.SetParent(&p, false);
    ExpectVec(q.localPosition(), {3, 0, 0});  // local values stay
    p.SetParent(&q);
    EXPECT_EQ(p.parent(), nullptr) << "an object cannot go under its own child";
}

TEST(Transforms, RotateTurnsAboutTheObjectsOwnAxes) {
    World w;
    SceneObject& o = w.engine.CreateObject("O");
    o.Rotate({0, 0, 30});
    o.Rotate({0, 0, 30});
    EXPECT_FLOAT_EQ(o.localEulerAngles().z, 60);
    o.Rotate({0, 0, -90});
    EXPECT_FLOAT_EQ(o.localEulerAngles().z, -30);
    SceneObject& child = w.engine.CreateObject("Child", &o);
    child.SetLocalPosition({1, 0, 0});
    ExpectVec(child.position(), {std::cos(0.5235988f), -std::sin(0.5235988f), 0});
    SceneObject& flip = w.engine.CreateObject("Flip");
    flip.SetLocalEulerAngles({0, 0, 90});
    flip.Rotate({0, 180, 0});  // about its own y, which points to world -x
    SceneObject& tip = w.engine.CreateObject("Tip", &flip);
    tip.SetLocalPosition({0, 1, 0});
    ExpectVec(tip.position(), {-1, 0, 0});
    SceneObject& side = w.engine.CreateObject("Side", &flip);
    side.SetLocalPosition({1, 0, 0});
    ExpectVec(side.position(), {0, -1, 0});
}

TEST(Transforms, SiblingOrderAndLastSibling) {
    World w;
    SceneObject& p = w.engine.CreateObject("P");
    SceneObject& a = w.engine.CreateObject("A", &p);
    SceneObject& b = w.engine.CreateObject("B", &p);
    SceneObject& c = w.engine.CreateObject("C", &p);
    EXPECT_EQ(b.SiblingIndex(), 1);
    a.SetAsLastSibling();
    EXPECT_EQ(p.children(), (std::vector<SceneObject*>{&b, &c, &a}));
    c.SetSiblingIndex(0);
    EXPECT_EQ(p.children(), (std::vector<SceneObject*>{&c, &b, &a}));
    c.SetSiblingIndex(99);
    EXPECT_EQ(p.children(), (std::vector<SceneObject*>{&b, &a, &c}));
    EXPECT_EQ(p.Child(2), &c);
    EXPECT_EQ(p.Child(3), nullptr);
    SceneObject& deep = w.engine.CreateObject("Deep", &a);
    EXPECT_EQ(p.Find("A/Deep"), &deep);
    EXPECT_EQ(p.Find("A/Nope"), nullptr);
    EXPECT_EQ(&deep.Root(), &p);
}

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
