#include "content/first_hints.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "abilities/ability_grenade.h"
#include "abilities/btn_dog.h"
#include "abilities/btn_knife.h"
#include "abilities/btn_machine.h"
#include "battle/aim.h"
#include "content/ui_build.h"
#include "core/comfort.h"
#include "core/game_manager.h"
#include "core/state_dump.h"
#include "core/texts.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace fm {

namespace {

constexpr float kShownFor = 7.0f;  // seconds of the battle's time, unless used sooner
constexpr float kBetween = 1.0f;   // before the next one
constexpr float kFirstAfter = 1.5f;
constexpr Vec2 kBubble{600, 140};
constexpr float kAbove = 22;  // the tail's tip above what it points at

struct Hint {
    std::string name;                   // "aim", "knife", "grenade", "dog", "machine"
    std::string_view text;              // its text's key
    std::function<bool(Vec2&)> target;  // where it points, in canvas units; false while it cannot be used
    std::function<bool()> used;         // the player has used it
};

template <class S>
S* ScriptNamed(const char* name) {
    SceneObject* o = Engine::Current().FindByName(name);
    return o ? o->GetComponent<S>() : nullptr;
}

// The top middle of a shown control, in canvas units.
bool TopOf(const char* name, Vec2& at) {
    SceneObject* o = Engine::Current().FindShown(name);
    Rect r;
    if (!o || !CanvasRectOf(*o, r)) return false;
    at = {r.x + 0.5f * r.w, r.y + r.h};
    return true;
}

class FirstHints : public Script {
  public:
    Ref<SceneObject> bubble, tail;
    Ref<UIText> text;
    std::vector<Hint> hints;

    void OnFrame() override {
        const GameManager* gm = GameManager::instance;
        const bool running = gm && gm->isPlay;
        if (bubble) bubble->SetActive(running && current_ >= 0);
        if (tail) tail->SetActive(running && current_ >= 0);
        if (!running) return;
        const float dt = Time::deltaTime();
        if (current_ < 0) {
            wait_ -= dt;
            if (wait_ > 0) return;
            for (size_t i = 0; i < hints.size(); ++i) {
                Vec2 at;
                if (Comfort::Seen(hints[i].name) || !hints[i].target(at)) continue;
                current_ = static_cast<int>(i);
                shownFor_ = 0;
                if (text) text->text = Tr(hints[i].text);
                break;
            }
            if (current_ < 0) return;
        }
        const Hint& h = hints[static_cast<size_t>(current_)];
        shownFor_ += dt;
        Vec2 at;
        const bool there = h.target(at);
        if (!there || h.used() || shownFor_ >= kShownFor) {
            Comfort::MarkSeen(h.name);
            current_ = -1;
            wait_ = kBetween;
            if (bubble) bubble->SetActive(false);
            if (tail) tail->SetActive(false);
            return;
        }
        Place(at);
    }

    const char* Showing() const {
        return current_ >= 0 ? hints[static_cast<size_t>(current_)].name.c_str() : "";
    }

  private:
    // The tail's tip just above `at`; the bubble over it, kept inside the canvas.
    void Place(Vec2 at) {
        const Vec2 canvas = Canvas::SizeFor(Engine::Current().backend().ScreenSize());
        const float tipY = at.y + kAbove;
        if (tail) tail->SetLocalPosition({at.x, tipY + 20, 0});
        const float x = std::clamp(at.x, 0.5f * kBubble.x + 12, canvas.x - 0.5f * kBubble.x - 12);
        if (bubble) bubble->SetLocalPosition({x, tipY + 36 + 0.5f * kBubble.y, 0});
    }
    int current_ = -1;
    float shownFor_ = 0, wait_ = kFirstAfter;
};

const StateContributor kDump("FirstHints", [](nlohmann::json& out) {
    if (!Engine::Exists()) return;
    SceneObject* o = Engine::Current().FindByName("FirstHints");
    const FirstHints* h = o ? o->GetComponent<FirstHints>() : nullptr;
    if (h) out["hint"] = h->Showing();
});

}  // namespace

void BuildFirstHints(SceneObject& hud) {
    SceneObject& root = UIFill("FirstHints", hud);
    auto& hints = root.AddComponent<FirstHints>();
    SceneObject& bubble = UIElement("hintBubble", root, {.anchor = {0, 0}, .size = kBubble});
    AddImage(bubble, "UI/Bubble").raycastTarget = false;
    hints.text = Caption(bubble, {.name = "hintTxt",
                                  .size = {kBubble.x - 40, kBubble.y - 20},
                                  .offset = {0, 2},
                                  .font = 28,
                                  .color = palette::kInk,
                                  .outline = false});
    SceneObject& tail = UIElement("hintTail", root, {.anchor = {0, 0}, .size = {60, 44}});
    AddImage(tail, "UI/BubbleTail").raycastTarget = false;
    bubble.SetActive(false);
    tail.SetActive(false);
    hints.bubble = bubble;
    hints.tail = tail;

    // The crosshair first, above it; then each ability button the first time it has something to give.
    hints.hints.push_back({"aim", TextKey("hint.aim"),
                           [](Vec2& at) {
                               SceneObject* cross = Engine::Current().FindByName("Aim");
                               const Camera* cam = Camera::main();
                               if (!cross || !cam) return false;
                               const Vec3 p = cross->position();
                               const Vec2 pixel = cam->WorldToScreenPoint({p.x, p.y + 0.45f, p.z});
                               at = CanvasScreen(Engine::Current().backend().ScreenSize()).ToCanvas(pixel);
                               return true;
                           },
                           [] {
                               const Aim* aim = ScriptNamed<Aim>("Aim");
                               return aim && aim->isMoved;
                           }});
    const auto button = [&](const char* name, std::string_view text, const char* control,
                            std::function<bool()> ready, std::function<bool()> used) {
        hints.hints.push_back({name, text,
                               [control, ready](Vec2& at) { return ready() && TopOf(control, at); },
                               std::move(used)});
    };
    button(
        "knife", TextKey("hint.knife"), "BtnKnife.InitTrace",
        [] {
            const auto* k = ScriptNamed<BtnKnife>("BtnKnife.InitTrace");
            return k && k->isAvaliable && k->num > 0;
        },
        [] {
            const auto* k = ScriptNamed<BtnKnife>("BtnKnife.InitTrace");
            return k && k->isTrace;
        });
    button(
        "grenade", TextKey("hint.grenade"), "AbilityGrenade.InitTrace",
        [] {
            const auto* g = ScriptNamed<AbilityGrenade>("AbilityGrenade.InitTrace");
            return g && g->isAvaliable && g->num > 0;
        },
        [] {
            const auto* g = ScriptNamed<AbilityGrenade>("AbilityGrenade.InitTrace");
            return g && g->isTrace;
        });
    button(
        "dog", TextKey("hint.dog"), "Btn_Dog.CreateDog",
        [] {
            const auto* d = ScriptNamed<Btn_Dog>("Btn_Dog.CreateDog");
            return d && d->isAvaliable && d->num > 0;
        },
        [n = -1]() mutable {
            const auto* d = ScriptNamed<Btn_Dog>("Btn_Dog.CreateDog");
            if (!d) return false;
            if (n < 0) n = d->num;
            return d->num < n;
        });
    button(
        "machine", TextKey("hint.machine"), "Btn_Machine.Init_Machine",
        [] {
            const auto* m = ScriptNamed<Btn_Machine>("Btn_Machine.Init_Machine");
            const GameManager* gm = GameManager::instance;
            return m && m->isAvaliable && gm && gm->num_ammo > 0;
        },
        [] {
            const GameManager* gm = GameManager::instance;
            return gm && gm->isMachine;
        });
}

}  // namespace fm
