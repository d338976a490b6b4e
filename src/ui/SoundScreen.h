#pragma once
// The sound screen: a slider for each of the three volumes (decibels, as the mixer takes them),
// with a step button on each side. It shows the levels the mixer holds whenever it comes up;
// moving a slider reaches AudioManager's setter through the slider's binding in the scene.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace engine {
class UISlider;
}

class SoundScreen : public engine::Component {
public:
    engine::ComponentLink<engine::UISlider> masterVolume;  ///< scene: master volume
    engine::ComponentLink<engine::UISlider> musicVolume;   ///< scene: music volume
    engine::ComponentLink<engine::UISlider> sfxVolume;     ///< scene: sound-effects volume

    void Reflect(engine::FieldVisitor& v) override;
    /// Each slider at its channel's level, without setting (and storing) it again.
    void OnEnable() override;
    /// Moves the slider of CHANNEL (AudioManager::AudioChannel: 0 master, 1 music, 2 effects) by
    /// STEP decibels, as dragging it would (the slider's binding sets the volume).
    void StepVolume(int channel, int step);
};
