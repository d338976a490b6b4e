#pragma once
// A vehicle's own engine sound: the catalogue sound it names starts each time the engine starts
// (the ambulance's siren as it sets off, the tank's rumble) and stops when the engine stops or the
// vehicle goes.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

class PlayerController;

/// Sits beside the PlayerController of a vehicle template and follows its engine state each frame.
class EngineSound : public engine::Component {
public:
    EngineSound() = default;
    EngineSound(const EngineSound&) = default;

    std::string soundName;  ///< scene: the catalogue sound played while the engine runs (empty: none)

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    /// Starts the sound when the engine has started since the last frame, stops it when it stopped.
    void Update() override;
    void OnDisable() override;

    /// The sound is playing (started by this component and not stopped since).
    bool Playing() const { return playing; }

private:
    void Set(bool on);

    engine::Ref<PlayerController> controller;
    bool playing = false;
};
