#pragma once
// The class-wide instance field of a manager (`MapManager::instance`, `GameManager::Instance`),
// kept per engine: each engine holds its own manager of each kind, so two engines in one process
// (tests, tools) never see each other's. The field reads the current engine's one: the engine
// whose frame, spawn or scene load is running, else the one made or run last.
//
//     class MapManager : public engine::Component {
//         static inline engine::EngineInstance<MapManager> instance;  // reads like a pointer
//     };
//     instance = this;        // in Awake: this manager is its engine's one
//     instance.Release(this); // in OnDestroy and the destructor
//
// A run-long manager uses BecomeRunLongInstance (RunLongInstance.h) in its Awake instead.
#include <typeindex>
#include <typeinfo>

namespace engine {

class Engine;

namespace detail {
/// The instance slot of TYPE in the current engine; null when no engine exists.
void** CurrentInstanceSlot(std::type_index type);
/// The instance slot of TYPE in ENGINE.
void*& InstanceSlot(Engine& engine, std::type_index type);
/// Empties every live engine's slot of TYPE that holds SELF.
void ReleaseInstance(std::type_index type, const void* self);
}  // namespace detail

template <class T>
class EngineInstance {
public:
    /// The current engine's manager of kind T, or null.
    T* get() const {
        void** slot = detail::CurrentInstanceSlot(typeid(T));
        return slot ? static_cast<T*>(*slot) : nullptr;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    /// ENGINE's manager of kind T, or null.
    T* In(Engine& engine) const { return static_cast<T*>(detail::InstanceSlot(engine, typeid(T))); }

    /// SELF becomes its own engine's manager of kind T; null empties the current engine's slot.
    EngineInstance& operator=(T* self) {
        if (self)
            detail::InstanceSlot(self->engine(), typeid(T)) = static_cast<void*>(self);
        else if (void** slot = detail::CurrentInstanceSlot(typeid(T)))
            *slot = nullptr;
        return *this;
    }
    /// Forgets SELF wherever it is the manager (safe from a destructor, when SELF has no object).
    void Release(const T* self) { detail::ReleaseInstance(typeid(T), static_cast<const void*>(self)); }
};

}  // namespace engine
