#pragma once
// The rule of the run-long managers (progress store, coin balance, audio, languages, map and
// vehicle catalogues): the first copy in an engine becomes that engine's instance and survives
// scene loads; a later copy in the same engine destroys its own object on creation.
#include "platform/core/Engine.h"
#include "platform/core/EngineInstance.h"

namespace engine {

/// Call from Awake with the class-wide instance field. True for the copy that now holds it; false
/// for a later copy, whose object is destroyed at the end of the frame (its Awake should stop).
template <class T>
bool BecomeRunLongInstance(T& self, EngineInstance<T>& instance) {
    T* held = instance.In(self.engine());
    if (held && held != &self) {
        self.engine().Destroy(&self.gameObject());
        return false;
    }
    instance = &self;
    self.engine().DontDestroyOnLoad(&self.gameObject());
    return true;
}

}  // namespace engine
