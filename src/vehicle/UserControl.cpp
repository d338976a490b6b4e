/*
 * Carries button presses from rendered frames to physics steps. Update collects them in m_Jump and
 * m_Fire, and FixedUpdate passes them to the PlayerController on the same object and clears them,
 * so one press acts once.
 */
#include "vehicle/UserControl.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "vehicle/KonamiCode.h"
#include "vehicle/PlayerController.h"

void UserControl::Awake() { m_Character = GetComponent<PlayerController>(); }

void UserControl::Update() {
    // GetButtonDown reports a press for one frame only, and that frame may have no physics step,
    // so the flag holds it.
    if (!m_Jump) m_Jump = input().GetButtonDown("Jump");
    if (!m_Fire) m_Fire = input().GetButtonDown("Fire1");
    if (time().timeScale != 0.0f) return;

    // Paused: no physics step will use the presses, so they go to the hidden sequence.
    if (engine().Get<KonamiCode>())
        engine().Get<KonamiCode>()->UpdateInput(input().GetAxis("Horizontal"), input().GetAxis("Vertical"), m_Fire,
                                                m_Jump);
    m_Jump = false;
    m_Fire = false;
}

void UserControl::FixedUpdate() {
    PlayerController* character = m_Character.get();
    if (!character) return;
    character->Move(input().GetAxis("Horizontal"), input().GetKey(engine::Key::LeftControl), m_Jump);
    m_Jump = false;
    if (m_Fire) {
        character->Fire();
        m_Fire = false;
    }
}
