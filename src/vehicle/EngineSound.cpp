/*
 * Polls the vehicle's engine state each frame and turns its changes into single play and stop
 * calls to the audio manager. With followSpeed, the controller's speed event only stores a place
 * in the band; the next Update turns that into a pitch and sends it when it differs from the last.
 */
#include "vehicle/EngineSound.h"

#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "vehicle/PlayerController.h"

#include <algorithm>
#include <cmath>

void EngineSound::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "soundName", soundName);
    engine::Field(v, "followSpeed", followSpeed);
    engine::Field(v, "lowPitch", lowPitch);
    engine::Field(v, "highPitch", highPitch);
    engine::Field(v, "pitchStep", pitchStep);
}

void EngineSound::Start() {
    controller = GetComponent<PlayerController>();
    if (PlayerController* c = controller.get(); c && followSpeed)
        c->speedChangeEvent.Subscribe(this, &EngineSound::OnSpeedChange);
}

void EngineSound::OnSpeedChange(float value) { place = value; }

float EngineSound::PitchAt(float at) const {
    float p = lowPitch + (highPitch - lowPitch) * std::clamp(at, 0.0f, 1.0f);
    // Rounds to whole steps counted from lowPitch: with 0.85, 1.25 and 0.05, place 0.3 gives 0.97,
    // which becomes 0.95.
    if (pitchStep > 0.0f) p = lowPitch + std::round((p - lowPitch) / pitchStep) * pitchStep;
    return std::clamp(p, 0.1f, 3.0f);
}

void EngineSound::Update() {
    const PlayerController* c = controller.get();
    if (followSpeed && c) {
        const float wanted = c->courseSpeed > 0.0f ? PitchAt(place) : PitchAt(0.0f);
        if (wanted != pitch) {
            pitch = wanted;
            if (!soundName.empty() && engine().Get<AudioManager>())
                engine().Get<AudioManager>()->SetPitch(soundName, pitch);
        }
    }
    Set(c && c->m_Started);
}

void EngineSound::OnDisable() { Set(false); }

void EngineSound::Set(bool on) {
    // Update calls this every frame, so without this check the sound would be played anew each
    // time.
    if (on == playing) return;
    playing = on;
    if (soundName.empty() || !engine().Get<AudioManager>()) return;
    if (on)
        engine().Get<AudioManager>()->Play(soundName);
    else
        engine().Get<AudioManager>()->Stop(soundName);
}
