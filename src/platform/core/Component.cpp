/*
 * Switches a component on and off and runs its timed routines. SetEnabled changes the flag and,
 * for an awake component on an active object, calls the matching hook. StartCoroutine runs a
 * routine up to its first wait and enters the component in the engine's list of routine owners;
 * RunDueRoutines then resumes what is due and sweeps out what has finished or been cancelled.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

// Of this class's own state a copy takes over just the enabled flag; object, type, slots and
// routines start at their defaults, so the copy has to be attached and registered on its own.
Component::Component(const Component& other) : LifeTracked(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
Time& Component::time() const { return engine().time(); }
Input& Component::input() const { return engine().input(); }
Random& Component::random() const { return engine().random(); }

int TypeIndexFor(const std::type_info& type) {
    static std::unordered_map<std::type_index, int> indices;
    // The size is read before the insertion: the first type gets 0, the second 1, and a known type
    // keeps its number.
    auto [it, added] = indices.try_emplace(std::type_index(type), static_cast<int>(indices.size()));
    return it->second;
}

bool Component::IsDestroyed() const { return destroyed_ || (object_ && object_->IsDestroyed()); }

const char* Component::TypeName() const { return type_ ? type_->name.c_str() : "Component"; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && awake_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake, or while the object is inactive, just the flag changes; WakeUp reads it later.
    if (!object_ || !awake_ || !object_->activeInHierarchy() || destroyed_) return;
    if (value) {
        hookEnabled_ = true;
        OnEnable();
        engine().OnComponentEnabled(*this);
    } else {
        hookEnabled_ = false;
        StopAllCoroutines();
        OnDisable();
    }
}

void Component::StartCoroutine(Routine routine) {
    if (!routine.Valid()) return;
    if (!isActiveAndEnabled()) {
        Log::Warningf("{} on {}: a routine cannot start while the object is inactive", TypeName(),
                      object_ ? object_->name : std::string("?"));
        return;
    }
    routine.Promise().clock = &engine().time();
    routines_.push_back(std::move(routine));
    Routine& r = routines_.back();
    size_t index = routines_.size() - 1;
    r.Resume();
    // The first segment may have started further routines (moving the vector) or stopped them all.
    if (index < routines_.size() && routines_[index].Done()) {
        routines_.erase(routines_.begin() + static_cast<long>(index));
    }
    if (!routines_.empty()) engine().AddRoutineOwner(*this);
}

void Component::StopAllCoroutines() {
    for (auto& r : routines_) {
        if (!r.Valid()) continue;
        // A running coroutine must not destroy its own frame, so it is flagged here and reset by
        // the sweep in RunDueRoutines.
        if (r.Promise().running)
            r.Promise().cancelled = true;  // freed once it yields
        else
            r.Reset();
    }
    std::erase_if(routines_, [](const Routine& r) { return !r.Valid(); });
}

int Component::RunningRoutines() const {
    int n = 0;
    for (const auto& r : routines_) n += (r.Valid() && !r.Done() && !r.Promise().cancelled) ? 1 : 0;
    return n;
}

void Component::RunDueRoutines() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        // A resumed routine may have disabled or destroyed its own component, so this is asked
        // again before the next one.
        if (!isActiveAndEnabled()) break;
        Routine& r = routines_[i];
        if (!r.Valid() || r.Done() || r.Promise().cancelled) continue;
        if (!r.Promise().Due()) continue;
        r.Promise().kind = Routine::WaitKind::None;
        // Resume through a handle copy: the vector may grow while it runs.
        Routine::Handle h = Routine::Handle::from_promise(r.Promise());
        h.promise().running = true;
        h.promise().lastResumeFrame = h.promise().clock->frameCount;
        h.resume();
        h.promise().running = false;
    }
    // Erasing waits until the loop is over, as it would shift the indices the loop walks by.
    std::erase_if(routines_, [](Routine& r) {
        if (!r.Valid()) return true;
        if (r.Done() || r.Promise().cancelled) {
            r.Reset();
            return true;
        }
        return false;
    });
}

}  // namespace engine
