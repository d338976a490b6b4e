#pragma once
// The rule of the run-long managers (progress store, coin balance, audio, languages, map and
// vehicle catalogues): the first copy in an engine becomes that engine's manager of its kind and
// survives scene loads; a later copy in the same engine destroys its own object on creation.
#include "platform/core/Engine.h"

namespace engine {

/// Call from Awake. True for the copy that is now its engine's manager of kind T; false for a
/// later copy, whose object is destroyed at the end of the frame (its Awake should stop).
template <class T>
bool BecomeRunLongInstance(T& self) {
    Engine& engine = self.engine();
    T* held = engine.Get<T>();
    if (held && held != &self) {
        engine.Destroy(&self.gameObject());
        return false;
    }
    engine.Provide<T>(&self);
    engine.DontDestroyOnLoad(&self.gameObject());
    return true;
}

}  // namespace engine
