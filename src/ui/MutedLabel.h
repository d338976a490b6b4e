#pragma once
// The word that tells a player a volume is off: a label on the sound screen (inside its slider's
// empty track) shown while its channel is muted, hidden otherwise. It reads the channel from the
// AudioManager every frame it is shown, so it follows the slider, the step buttons and a level
// restored from the stored settings alike. Its text comes from the label's LocalizedLabel.
#include "audio/AudioManager.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class MutedLabel : public engine::Component {
public:
    MutedLabel() = default;
    MutedLabel(const MutedLabel&) = default;

    AudioManager::AudioChannel channel = AudioManager::MASTER;  ///< scene: the channel it tells of

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    /// Enables the TextLabel on this object while the channel is muted, disables it otherwise.
    void Update() override;
};
