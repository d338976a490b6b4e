#pragma once
// The base of every component: the hooks the engine calls and the helpers components use.
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class FieldVisitor;
class Input;
class Random;
struct Time;
struct ComponentType;

/// A component is attached to one scene object and driven by the engine's hooks:
///   Awake        on creation: while spawning, for every component of the spawned tree, after the
///                whole tree and its references exist and before Spawn returns (deferred until the
///                object is first active);
///   OnEnable     each time it becomes active and enabled;
///   Start        first frame: before its first Update or FixedUpdate (never, and so no
///                per-frame hooks either, when its object is destroyed before that frame);
///   FixedUpdate  every physics step (0.02 s of game time), before the physics step;
///   Update       every frame;
///   OnTrigger*/OnCollisionEnter2D  after the physics step that made the contact;
///   OnDisable    each time it stops being active and enabled (routines stop then);
///   OnDestroy    when freed, at the end of the frame in which it was destroyed.
/// Inactive objects get no hooks. A component must be default- and copy-constructible: spawning
/// a template copies its prototype components.
class Component : public LifeTracked {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Called with the other collider; trigger–trigger contacts count.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}

    /// Declares the serialisable fields (see Reflect.h).
    virtual void Reflect(FieldVisitor& /*v*/) {}

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    Time& time() const;
    Input& input() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// Enabled, on an object that is active in the hierarchy, and awake.
    bool isActiveAndEnabled() const;
    bool IsStarted() const { return started_; }
    /// Marked for destruction, itself or its object (it is freed at the end of the frame).
    bool IsDestroyed() const;

    /// The registered type name ("PlayerController"), or "Component" when unregistered.
    const char* TypeName() const;
    const ComponentType* Type() const { return type_; }
    /// The small number of this component's own (most derived) type (see TypeIndexFor),
    /// given when it joins an object; -1 before.
    int TypeIndex() const { return typeIndex_; }

    template <class T>
    T* GetComponent() const;

    /// Starts a timed routine owned by this component: it runs at once up to its first wait.
    /// Ignored (with a warning) when the component is not active and enabled.
    void StartCoroutine(Routine routine);
    /// Stops every routine of this component.
    void StopAllCoroutines();
    int RunningRoutines() const;

    /// The per-frame hooks a component kind overrides (HookMaskOf); the engine walks only those.
    enum Hook : unsigned {
        kHookUpdate = 1u << 0,       ///< overrides Update
        kHookFixedUpdate = 1u << 1,  ///< overrides FixedUpdate
        kAllHooks = kHookUpdate | kHookFixedUpdate,
    };
    unsigned Hooks() const { return hooks_; }
    /// Set by the engine from the component's kind before it is registered.
    void SetHooks(unsigned hooks) { hooks_ = hooks; }

    /// Used by the template loader for prototype components only.
    void SetPrototypeInfo(const ComponentType* type, bool enabled) {
        type_ = type;
        enabled_ = enabled;
    }

private:
    friend class Engine;
    friend class GameObject;
    void RunDueRoutines();

    GameObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool hookEnabled_ = false;  // OnEnable was the last of the pair called
    bool pendingStart_ = false;
    bool routineOwner_ = false;
    bool providesManager_ = false;  // some engine slot names it (Engine::Provide)
    bool destroyed_ = false;
    int slot_ = -1;
    int typeIndex_ = -1;
    int updateSlot_ = -1;       // place in the engine's list of Update hooks
    int fixedUpdateSlot_ = -1;  // place in the engine's list of FixedUpdate hooks
    unsigned hooks_ = kAllHooks;
    std::vector<Routine> routines_;
};

/// A small number for each type (component and system kinds), the same for the whole program,
/// given in the order the types are first asked for: typed lookups index by these instead of
/// casting.
int TypeIndexFor(const std::type_info& type);
template <class T>
int TypeIndexOf() {
    static const int index = TypeIndexFor(typeid(T));
    return index;
}

namespace detail {
// For a wanted type T, what a component of each own type is: not a T, or a T found at a fixed
// distance from its Component part (a given most derived type has one layout). Filled by one
// dynamic_cast per pair of types, on first meeting.
constexpr std::ptrdiff_t kCastUnknown = std::numeric_limits<std::ptrdiff_t>::min();
constexpr std::ptrdiff_t kCastNone = kCastUnknown + 1;
template <class T>
inline std::vector<std::ptrdiff_t> castTable;

template <class T>
T* CastAndRemember(Component* c) {
    T* t = dynamic_cast<T*>(c);
    const int index = c->TypeIndex();
    if (index < 0) return t;  // not on an object yet: nothing to remember it by
    auto& table = castTable<T>;
    if (table.size() <= static_cast<size_t>(index)) table.resize(static_cast<size_t>(index) + 1, kCastUnknown);
    table[static_cast<size_t>(index)] =
        t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kCastNone;
    return t;
}
}  // namespace detail

/// C as a T, or null: dynamic_cast<T*>(c), remembered per pair of types.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        const auto index = static_cast<size_t>(c->TypeIndex());  // -1: past every table's end
        const auto& table = detail::castTable<T>;
        if (index < table.size()) {
            const std::ptrdiff_t offset = table[index];
            if (offset == detail::kCastNone) return nullptr;
            if (offset != detail::kCastUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
        }
        return detail::CastAndRemember<T>(c);
    }
}

/// The per-frame hooks T overrides: `&T::Update` names Component's own when T (and every class
/// between) leaves it alone.
template <class T>
constexpr unsigned HookMaskOf() {
    static_assert(std::is_base_of_v<Component, T>);
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= Component::kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= Component::kHookFixedUpdate;
    return mask;
}

}  // namespace engine

// Component::GetComponent<T> is defined with GameObject; including it here means every file
// that uses a component can call it.
#include "platform/core/GameObject.h"
