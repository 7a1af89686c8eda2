// Scene objects, their components and the weak handles scripts keep to them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace fm {

class SceneObject;
class TriggerArea;
class Routine;

// Identity of a scene object: its slot and a serial that never repeats in the run.
struct ObjectId {
    uint32_t index = 0;
    uint64_t serial = 0;
    bool operator==(const ObjectId&) const = default;
};

struct EngineParts;

namespace detail {
// The live scene object with this id, or null once it has been swept away. Scripts hold a Ref instead.
SceneObject* LookUp(ObjectId id);
// The running engine's serials by slot (none without an engine): a handle checks that its object lives
// in a few instructions, as it does in every frame of every script.
struct LiveSerials {
    const uint64_t* serials = nullptr;
    size_t count = 0;
};
extern LiveSerials g_live;
inline bool Alive(ObjectId id) {
    return id.index < g_live.count && id.serial != 0 && g_live.serials[id.index] == id.serial;
}
}  // namespace detail

// Anything attached to a scene object. The object owns it; it lives exactly as long as the object.
class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    // A disabled component gets no calls and is not drawn; its object may still be shown.
    bool enabled = true;
    // Shown and enabled: the only state in which it takes part in the frame.
    bool IsActive() const;

    template <class T>
    T* GetComponent() const;

  private:
    friend class SceneObject;
    friend struct EngineParts;
    SceneObject* object_ = nullptr;
    bool isScript_ = false;  // set by the engine when it registers the component
};

// Weak handle to a scene object or a component. Empty once the object is destroyed (at the end of the
// frame in which Destroy was called); "no longer exists" is exactly `!ref`.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(T& p) { Reset(&p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Reset(o.get());
    }

    T* get() const { return ptr_ && detail::Alive(id_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return id_; }

  private:
    void Reset(T* p);
    T* Checked() const;

    ObjectId id_;
    T* ptr_ = nullptr;
};

// Base of every game script. All calls are optional; each comment says when the engine makes it.
// Only scripts that are enabled on shown objects get calls.
class Script : public Component {
  public:
    // The first time its object becomes shown (at creation if created shown), after every field of the
    // object tree was set by its builder.
    virtual void OnCreated() {}
    // Each time its object becomes shown in the hierarchy (after OnCreated the first time).
    virtual void OnShown() {}
    // Each time its object becomes hidden in the hierarchy, and before it is destroyed while shown.
    // Its routines have already ended.
    virtual void OnHidden() {}
    // Once, before its first OnFrame or OnStep.
    virtual void OnFirstFrame() {}
    // Every frame. (These two mark a script whose class has none: the engine stops walking it.)
    virtual void OnFrame() { noFrameCall_ = true; }
    // Every physics step (fixedDeltaTime of game time).
    virtual void OnStep() { noStepCall_ = true; }
    // The pointer went down on this object's area (UI press area or world trigger area).
    virtual void OnPress() {}
    // A trigger area of this object began to overlap `other` in this physics step.
    virtual void OnTriggerEnter(TriggerArea& other) { (void)other; }
    // A trigger area of this object overlaps `other` in this physics step (also the step it began).
    virtual void OnTriggerStay(TriggerArea& other) { (void)other; }

    // Named operations, for animation events and content that binds controls by name, and for a script
    // that reaches one whose class it may not include (a lower layer of the game calling a higher one).
    // An operation takes nothing or one whole number (a "Damage" takes how much).
    void Expose(std::string name, std::function<void()> operation);
    void Expose(std::string name, std::function<void(int)> operation);
    bool CallOperation(std::string_view name);
    bool CallOperation(std::string_view name, int value);
    bool HasOperation(std::string_view name) const;

    // Starts a routine on this script's object; it runs at once up to its first wait.
    void StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);

  private:
    friend struct EngineParts;
    bool created_ = false;
    bool hadFirstFrame_ = false;
    bool noFrameCall_ = false, noStepCall_ = false;
    std::unordered_map<std::string, std::function<void()>> operations_;
    std::unordered_map<std::string, std::function<void(int)>> numberOperations_;
};

// An object in a scene: name, tag, shown state, transform, components and children.
class SceneObject {
  public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    std::string name;
    std::string tag;

    ObjectId id() const { return id_; }

    // --- shown / hidden
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool shown);

    // --- transform. Positions in world units; Euler angles in degrees (applied z, then x, then y).
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 e);
    // Turns by the given angles about its own axes.
    void Rotate(Vec3 degrees);
    // Rotation and scale from local to world, without translation.
    Mat3 WorldLinear() const;
    Mat3 WorldRotation() const;
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const { return WorldLinear() * local + position(); }

    // --- hierarchy
    SceneObject* parent() const { return parent_; }
    // Keeps the world position when asked to; otherwise the local values stay as they are.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    size_t childCount() const { return children_.size(); }
    // Finds a descendant by a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves it to the end of its siblings: drawn last, on top.
    void SetAsLastSibling();
    SceneObject& Root();

    // --- components
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeHidden = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Calls a named operation on every script of this object; true when one had it.
    bool SendOperation(std::string_view name);
    bool SendOperation(std::string_view name, int value);
    // Whether a script of this object has the named operation.
    bool TakesOperation(std::string_view name) const;

    // Keeps the object tree alive when another scene loads (applies to its root).
    void SurviveSceneLoads();
    bool survivesSceneLoads() const;
    bool destroyRequested() const { return destroyRequested_; }

  private:
    friend class Engine;
    friend struct EngineParts;
    SceneObject() = default;
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void Collect(std::vector<T*>& out, bool includeHidden, bool stopAtFirst) const;

    ObjectId id_;
    bool activeSelf_ = true;
    bool placed_ = false;      // its builder is done; it takes part in the frame
    bool shownState_ = false;  // the shown state last reported to its scripts
    bool survives_ = false;
    bool destroyRequested_ = false;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// The scene object a handle's component is on, or null once it is gone. It needs no definition of T, so
// a script can place or show an object whose script's class it may not include.
template <class T>
SceneObject* ObjectOf(const Ref<T>& ref) {
    return ref ? detail::LookUp(ref.id()) : nullptr;
}

// ---- templates

template <class T>
void Ref<T>::Reset(T* p) {
    ptr_ = p;
    if (!p) {
        id_ = {};
    } else if constexpr (std::is_base_of_v<SceneObject, T>) {
        id_ = p->id();
    } else {
        id_ = p->object().id();
    }
}

void RefMisuse(const char* what);

template <class T>
T* Ref<T>::Checked() const {
    T* p = get();
    if (!p) RefMisuse(typeid(T).name());
    return p;
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void SceneObject::Collect(std::vector<T*>& out, bool includeHidden, bool stopAtFirst) const {
    if (!includeHidden && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (stopAtFirst) return;
        }
    for (auto* ch : children_) {
        ch->Collect(out, includeHidden, stopAtFirst);
        if (stopAtFirst && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeHidden) const {
    std::vector<T*> out;
    Collect(out, includeHidden, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeHidden) const {
    Collect(out, includeHidden, false);
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace fm
