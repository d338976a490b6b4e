#pragma once
// A vehicle's own engine sound: the catalogue sound it names starts each time the engine starts
// (the ambulance's siren as it sets off, the tank's rumble) and stops when the engine stops or the
// vehicle goes. A looping engine voice follows the vehicle's pace: its pitch rises from lowPitch
// at the left edge of the band to highPitch at the right edge, in steps of pitchStep (each step
// restarts the loop, so the steps are few), and idles at lowPitch while the course stands.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

class PlayerController;

/// Sits beside the PlayerController of a vehicle template and follows its engine state each frame.
class EngineSound : public engine::Component {
public:
    EngineSound() = default;
    EngineSound(const EngineSound&) = default;

    std::string soundName;     ///< scene: the catalogue sound played while the engine runs (empty: none)
    bool followSpeed = false;  ///< scene: the pitch follows the vehicle's place in its band
    float lowPitch = 0.85f;    ///< scene: the pitch at the band's left edge (and standing)
    float highPitch = 1.25f;   ///< scene: the pitch at the band's right edge
    float pitchStep = 0.05f;   ///< scene: the pitch moves in steps of this size

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    /// Starts the sound when the engine has started since the last frame, stops it when it stopped.
    void Update() override;
    void OnDisable() override;

    /// The sound is playing (started by this component and not stopped since).
    bool Playing() const { return playing; }
    /// The pitch the voice is given now (1 without followSpeed).
    float Pitch() const { return pitch; }
    /// The pitch for the place PLACE in the band (0 left edge, 1 right edge), in whole steps.
    float PitchAt(float place) const;

private:
    void Set(bool on);

    void OnSpeedChange(float place);

    engine::Ref<PlayerController> controller;
    bool playing = false;
    float place = 0.0f;
    float pitch = 1.0f;
};
