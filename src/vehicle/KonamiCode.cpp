/*
 * Matches polled controls against a fixed sequence, one step per press and release, and sets
 * undead on the player it finds when the tenth step is pressed. Each UpdateInput reduces the
 * controls to one token; active marks a step pressed but not yet released, and current is the
 * index of the step awaited, from 0.
 */
#include "vehicle/KonamiCode.h"

#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/io/Log.h"
#include "vehicle/Player.h"

std::span<const char* const> EnumNames(KonamiCode::KonamiInput) {
    static constexpr const char* kNames[] = {"None", "Up", "Down", "Left", "Right", "Jump", "Fire", "Several"};
    return kNames;
}

KonamiCode::~KonamiCode() = default;

void KonamiCode::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "activatedSoundName", activatedSoundName);
    engine::Field(v, "stepSoundName", stepSoundName);
    engine::Field(v, "deactivatedSoundName", deactivatedSoundName);
}

void KonamiCode::Awake() { engine().Provide<KonamiCode>(this); }

void KonamiCode::Start() {
    konami = kSequence;
    active = false;
    current = 0;
}

KonamiCode::KonamiInput KonamiCode::Classify(float horizontal, float vertical, bool fire, bool jump) {
    // Each bool adds 0 or 1, so up together with fire gives 2 and counts as Several; an axis at
    // exactly 0.5 adds nothing.
    int on = (horizontal > 0.5f) + (horizontal < -0.5f) + (vertical > 0.5f) + (vertical < -0.5f) + fire + jump;
    if (on >= 2) return Several;
    if (vertical < -0.5f) return Down;
    if (vertical > 0.5f) return Up;
    if (horizontal < -0.5f) return Left;
    if (horizontal > 0.5f) return Right;
    if (jump) return Jump;
    if (fire) return Fire;
    return None;
}

void KonamiCode::UpdateInput(float horizontal, float vertical, bool fire, bool jump) {
    KonamiInput token = Classify(horizontal, vertical, fire, jump);
    // While active is set, a held input cannot match again. A wrong single input takes neither
    // branch and leaves the progress as it was.
    if (!active && token == konami[current]) {
        active = true;
        if (current > 0) PlaySound(stepSoundName);
        engine::Log::Info("Konami code sequence: " + std::to_string(current));
        if (current == 9) {
            engine::Log::Info("Konami code activated!");
            if (Player* player = engine().FindObjectOfType<Player>()) {
                player->undead = true;
                PlaySound(activatedSoundName);
            }
            // The release of the last input must not count as a step: the next entry begins
            // again at the first one.
            current = 0;
            active = false;
        }
    } else if (token == Several) {
        active = false;
        current = 0;
        PlaySound(deactivatedSoundName);
        return;
    }
    // The step advances only once everything is released, so two equal steps in a row need two
    // presses.
    if (token == None && active) {
        active = false;
        current += 1;
    }
}

void KonamiCode::PlaySound(const std::string& name) {
    if (engine().Get<AudioManager>()) engine().Get<AudioManager>()->Play(name);
}
