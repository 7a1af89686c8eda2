#include "platform/object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/internal/engine_parts.h"
#include "platform/report.h"

namespace fm {

detail::LiveSerials detail::g_live;

SceneObject* detail::LookUp(ObjectId id) {
    return Engine::Exists() ? Parts().LookUp(id) : nullptr;
}

void RefMisuse(const char* what) {
    Fatal("handles", std::string("a handle to a ") + what +
                         " was used after its scene object was destroyed; test it with `if (ref)` first");
}

bool Component::IsActive() const {
    return enabled && object_ && object_->activeInHierarchy();
}

void Script::Expose(std::string name, std::function<void()> operation) {
    operations_[std::move(name)] = std::move(operation);
}

void Script::Expose(std::string name, std::function<void(int)> operation) {
    numberOperations_[std::move(name)] = std::move(operation);
}

bool Script::CallOperation(std::string_view name) {
    auto it = operations_.find(std::string(name));
    if (it == operations_.end()) return false;
    auto op = it->second;  // the operation may expose others while it runs
    op();
    return true;
}

bool Script::CallOperation(std::string_view name, int value) {
    auto it = numberOperations_.find(std::string(name));
    if (it == numberOperations_.end()) return false;
    auto op = it->second;
    op(value);
    return true;
}

bool Script::HasOperation(std::string_view name) const {
    const std::string key(name);
    return operations_.count(key) != 0 || numberOperations_.count(key) != 0;
}

void Script::StartRoutine(std::string name, Routine routine) {
    Parts().routines.Start(object(), std::move(name), std::move(routine));
}

void Script::StopRoutine(std::string_view name) {
    Parts().routines.Stop(object(), name);
}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool shown) {
    if (activeSelf_ == shown) return;
    activeSelf_ = shown;
    if (Engine::Exists()) Parts().OnActiveChanged(*this);
}

Mat3 SceneObject::WorldLinear() const {
    Mat3 local = Mat3::FromEuler(localEuler_) * Mat3::Scale(localScale_);
    return parent_ ? parent_->WorldLinear() * local : local;
}

// Leaves the scales out, so the product stays a pure rotation, as ToEuler and the use of
// Transposed as an inverse require.
Mat3 SceneObject::WorldRotation() const {
    Mat3 local = Mat3::FromEuler(localEuler_);
    return parent_ ? parent_->WorldRotation() * local : local;
}

Vec3 SceneObject::lossyScale() const {
    return parent_ ? parent_->lossyScale().Scaled(localScale_) : localScale_;
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    return parent_->WorldLinear() * localPosition_ + parent_->position();
}

void SceneObject::SetPosition(Vec3 p) {
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    localPosition_ = parent_->WorldLinear().Inverse() * (p - parent_->position());
}

Vec3 SceneObject::eulerAngles() const {
    if (!parent_) return localEuler_;
    return Mat3::ToEuler(WorldRotation());
}

void SceneObject::SetEulerAngles(Vec3 e) {
    if (!parent_) {
        localEuler_ = e;
        return;
    }
    // Undoes the parent's turn first: under a parent at z = 30, a world angle of z = 90 is stored
    // as 60.
    localEuler_ = Mat3::ToEuler(parent_->WorldRotation().Transposed() * Mat3::FromEuler(e));
}

void SceneObject::Rotate(Vec3 degrees) {
    if (degrees.x == 0 && degrees.y == 0 && localEuler_.x == 0 && localEuler_.y == 0) {
        localEuler_.z += degrees.z;  // the usual 2D turn keeps its angle as written
        return;
    }
    // This way wraps each angle into 0..360, while the z-only way does not: 350 plus 20 stays 370
    // there.
    localEuler_ = Mat3::ToEuler(Mat3::FromEuler(localEuler_) * Mat3::FromEuler(degrees));
}

void SceneObject::SetParent(SceneObject* p, bool keepWorldPosition) {
    if (p == parent_) return;
    // Starts at the new parent itself, so an object cannot be made its own child either.
    for (SceneObject* a = p; a; a = a->parent_)
        if (a == this) {
            Report(Quoted(name), "cannot become a child of its own descendant " + Quoted(p->name));
            return;
        }
    // Read before relinking, because all three are computed through parent_.
    const Vec3 worldPos = position();
    const Mat3 worldRot = WorldRotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (keepWorldPosition) {
        SetPosition(worldPos);
        if (p) {
            localEuler_ = Mat3::ToEuler(p->WorldRotation().Transposed() * worldRot);
            const Vec3 ps = p->lossyScale();
            // World 3 under a parent of 2 gives a local 1.5; a zero parent scale gives 0 rather
            // than a division by zero.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localEuler_ = Mat3::ToEuler(worldRot);
            localScale_ = worldScale;
        }
    }
    if (Engine::Exists()) Parts().OnActiveChanged(*this);
}

// An empty path returns the object itself. Each step takes the first child of that name and never
// goes back: for "a/b", a second child "a" is not searched when the first has no "b".
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto* c : at->children_)
            if (c->name == part) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i] == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, this);
    // The index counts places after the object was taken out: moving A to 1 in A, B, C gives B, A,
    // C. Values outside the list are clamped to its ends.
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), v.size());
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void SceneObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    // The owner is set before the engine hears of the component, and the reference taken next
    // outlives the move because only the pointer changes hands.
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (Engine::Exists()) Parts().OnComponentAdded(*this, ref);
}

bool SceneObject::SendOperation(std::string_view op) {
    bool found = false;
    // Indexed, with the size read at each turn, since an operation may add components and move the
    // vector's storage. The call stands left of ||, so later scripts run even after one had the
    // operation.
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* s = dynamic_cast<Script*>(components_[i].get())) found = s->CallOperation(op) || found;
    return found;
}

bool SceneObject::SendOperation(std::string_view op, int value) {
    bool found = false;
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* s = dynamic_cast<Script*>(components_[i].get()))
            found = s->CallOperation(op, value) || found;
    return found;
}

bool SceneObject::TakesOperation(std::string_view op) const {
    for (const auto& c : components_)
        if (const auto* s = dynamic_cast<const Script*>(c.get()); s && s->HasOperation(op)) return true;
    return false;
}

void SceneObject::SurviveSceneLoads() {
    Root().survives_ = true;
}

bool SceneObject::survivesSceneLoads() const {
    return const_cast<SceneObject*>(this)->Root().survives_;
}

}  // namespace fm
