/*
 * Steers a saucer along a wavy path. FixedUpdate turns a growing phase into a horizontal and a
 * vertical factor, and Move scales them into a velocity for the body taken in Awake. The sound
 * begun in Start ends in OnDisable.
 */
#include "hazards/UFOControler.h"

#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <cmath>

void UFOControler::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "minPositionY", minPositionY);
    engine::Field(v, "maxPositionY", maxPositionY);
    engine::Field(v, "v_speed", v_speed);
    engine::Field(v, "h_speed", h_speed);
    engine::Field(v, "m_MaxSpeed", m_MaxSpeed);
    engine::Field(v, "soundName", soundName);
}

void UFOControler::Awake() { m_Rigidbody2D = GetComponent<engine::Rigidbody2D>(); }

void UFOControler::Start() {
    // The two draws of up to 5% either way keep saucers with equal scene values from flying in
    // step.
    v_speed *= random().Range(0.95f, 1.05f);
    h_speed *= random().Range(0.95f, 1.05f);
    if (engine().Get<AudioManager>() && !soundName.empty()) engine().Get<AudioManager>()->Play(soundName);
}

void UFOControler::FixedUpdate() {
    const float dt = time().fixedDeltaTime;
    input += h_speed * dt;
    // Both speeds advance the same phase, so changing one alters both waves. The added 0.5 puts h
    // between -0.5 and 1.5, which gives a net drift to one side.
    float h = std::sin(input) + 0.5f;
    input += v_speed * dt;
    float v = std::sin(input);
    Move(h, v);
}

void UFOControler::OnDisable() {
    // Start plays the sound, so an object disabled before it has started has nothing to stop.
    if (IsStarted() && engine().Get<AudioManager>() && !soundName.empty())
        engine().Get<AudioManager>()->Stop(soundName);
}

void UFOControler::Move(float h_move, float v_move) {
    float y = transform().position().y;
    // The limits block further movement outwards instead of moving the saucer back, so it can
    // overshoot slightly; movement back inwards stays possible.
    if (y > maxPositionY && v_move > 0.0f) v_move = 0.0f;
    if (y < minPositionY && v_move < 0.0f) v_move = 0.0f;
    if (engine::Rigidbody2D* body = m_Rigidbody2D.get()) body->SetVelocity({m_MaxSpeed * h_move, v_move * m_MaxSpeed});
}
