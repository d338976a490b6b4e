#pragma once
// Engine systems (physics, drawing, audio, the UI canvas) plug into the frame loop here.

namespace engine {

class Engine;
class GameObject;

class System {
public:
    virtual ~System() = default;
    /// After input is read, before any hook of the frame.
    virtual void BeginFrame() {}
    /// Inside each fixed step, after the fixed-step hooks: the physics step and its contacts.
    virtual void FixedStep() {}
    /// After the per-frame hooks and the routines.
    virtual void LateUpdate() {}
    /// Drawing, after everything else of the frame and before destruction.
    virtual void Render() {}
    /// Just before an object (and its components) is freed.
    virtual void OnObjectDestroyed(GameObject&) {}
};

}  // namespace engine
