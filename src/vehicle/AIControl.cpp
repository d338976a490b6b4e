#include "vehicle/AIControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "vehicle/AISensor.h"
#include "vehicle/PlayerController.h"

#include <cmath>

void AIControl::Reflect(engine::FieldVisitor& v) { engine::Field(v, "speed", speed); }

void AIControl::Awake() {
    m_Character = GetComponent<PlayerController>();
    m_AISensor = gameObject().GetComponentInChildren<AISensor>();
}

void AIControl::Update() {
    AISensor* sensor = m_AISensor.get();
    if (!sensor) return;
    if (!m_Jump) m_Jump = sensor->jump;
    if (!m_Fire) m_Fire = sensor->fire;
}

float AIControl::NextSteering(float dt) {
    waitInput += speed * dt;
    if (std::sin(waitInput) > 0.8f) {
        input += speed * dt;
        return std::sin(input);
    }
    return 0.0f;
}

void AIControl::FixedUpdate() {
    float move = NextSteering(time().fixedDeltaTime);
    PlayerController* character = m_Character.get();
    if (!character) return;
    character->Move(move, ::engine::Component::input().GetKey(engine::Key::LeftControl), m_Jump);
    m_Jump = false;
    if (m_Fire) {
        character->Fire();
        m_Fire = false;
    }
}
