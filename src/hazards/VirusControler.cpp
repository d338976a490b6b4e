/*
 * Moves its body at one horizontal speed and plays a named sound. Start scales the speed once, and
 * each physics step writes it to the body again.
 */
#include "hazards/VirusControler.h"

#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"

void VirusControler::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "h_speed", h_speed);
    engine::Field(v, "soundName", soundName);
}

void VirusControler::Awake() { m_Rigidbody2D = GetComponent<engine::Rigidbody2D>(); }

void VirusControler::Start() {
    h_speed *= random().Range(0.9f, 1.1f);
    if (engine().Get<AudioManager>() && !soundName.empty()) engine().Get<AudioManager>()->Play(soundName);
}

void VirusControler::FixedUpdate() { Move(h_speed, 0.0f); }

void VirusControler::OnDisable() {
    // Start is what plays the sound, so a copy disabled before it started has nothing to stop.
    if (IsStarted() && engine().Get<AudioManager>() && !soundName.empty())
        engine().Get<AudioManager>()->Stop(soundName);
}

void VirusControler::Move(float h_move, float v_move) {
    // Both components are overwritten, so with v_move 0 any vertical speed gained since the last
    // step is discarded.
    if (engine::Rigidbody2D* body = m_Rigidbody2D.get()) body->SetVelocity({h_move, v_move});
}
