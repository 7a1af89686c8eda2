#include "core/back_key.h"

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace {

enum class Found { None, Target, Blocked };

bool CoversCanvas(const fm::SceneObject& o) {
    fm::Rect r, whole;
    fm::SceneObject& root = const_cast<fm::SceneObject&>(o).Root();
    if (!fm::CanvasRectOf(o, r) || !fm::CanvasRectOf(root, whole)) return false;
    return r.x <= whole.x + 0.5f && r.y <= whole.y + 0.5f && r.x + r.w >= whole.x + whole.w - 0.5f &&
           r.y + r.h >= whole.y + whole.h - 0.5f;
}

// Front to back through one UI tree, as presses go: later children first, then the object itself.
Found Search(fm::SceneObject& o, BackAction*& out) {
    if (!o.activeInHierarchy()) return Found::None;
    const auto& children = o.children();
    for (size_t i = children.size(); i-- > 0;)
        if (Found f = Search(*children[i], out); f != Found::None) return f;
    if (auto* b = o.GetComponent<BackAction>(); b && b->enabled && b->action) {
        out = b;
        return Found::Target;
    }
    auto* img = o.GetComponent<fm::Image>();
    if (!img || !img->enabled || !img->CatchesPresses() || !CoversCanvas(o)) return Found::None;
    // A picture that covers the screen: the key goes to what it belongs to (a panel's dimmer), or
    // nowhere (a transition's black image, an advert).
    for (fm::SceneObject* up = o.parent(); up; up = up->parent())
        if (auto* b = up->GetComponent<BackAction>(); b && b->enabled && b->action) {
            out = b;
            return Found::Target;
        }
    return Found::Blocked;
}

}  // namespace

BackAction* BackKey::Target() {
    if (!fm::Engine::Exists()) return nullptr;
    std::vector<fm::Canvas*> canvases;
    for (fm::SceneObject* o : fm::Engine::Current().AllObjects())
        if (auto* c = o->GetComponent<fm::Canvas>(); c && !o->parent() && c->IsActive())
            canvases.push_back(c);
    // Drawn by sort order, then in order of creation: the last one drawn is on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const fm::Canvas* a, const fm::Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (size_t i = canvases.size(); i-- > 0;) {
        BackAction* found = nullptr;
        switch (Search(canvases[i]->object(), found)) {
            case Found::Target:
                return found;
            case Found::Blocked:
                return nullptr;
            case Found::None:
                break;
        }
    }
    return nullptr;
}

bool BackKey::Press() {
    BackAction* b = Target();
    if (!b) return false;
    auto action = b->action;  // the action may hide or destroy its object
    action();
    return true;
}

void BackKey::OnFrame() {
    // Taken, so that no other script acts on the same press.
    const bool escape = fm::Input::TakeKeyPress("Escape");
    const bool back = fm::Input::TakeKeyPress("AC Back");
    if (escape || back) Press();
}
