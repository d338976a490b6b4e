#pragma once
// The hidden invincibility sequence, entered on the pause screen: fire, left, jump, right, down,
// fire, up, jump, left, up. Completing it makes the vehicle in play undead.
#include "platform/core/Component.h"

#include <array>
#include <span>
#include <string>

/// One scene component of the game scene. UserControl feeds it one input sample per rendered
/// frame while the game is paused.
class KonamiCode : public engine::Component {
public:
    /// What one input sample shows.
    enum KonamiInput {
        None = 0,     ///< nothing held
        Up = 1,       ///< vertical above 0.5
        Down = 2,     ///< vertical below -0.5
        Left = 3,     ///< horizontal below -0.5
        Right = 4,    ///< horizontal above 0.5
        Jump = 5,     ///< the jump button
        Fire = 6,     ///< the fire button
        Several = 7,  ///< two or more of the above at once: breaks the sequence
    };

    /// F L J R D F U J L U.
    static constexpr std::array<KonamiInput, 10> kSequence{Fire, Left, Jump, Right, Down, Fire, Up, Jump, Left, Up};

    KonamiCode() = default;
    KonamiCode(const KonamiCode& other) = default;
    ~KonamiCode() override;

    std::string activatedSoundName = "Konami";         ///< played when the sequence completes
    std::string stepSoundName = "KonamiStep";          ///< played on the second and later steps
    std::string deactivatedSoundName = "KonamiError";  ///< played when the sequence is broken
    /// The live recogniser, set on creation; null when there is none.
    /// The sequence to enter (built again on the first frame).
    std::array<KonamiInput, 10> konami = kSequence;
    /// The step expected next (0 to 9).
    int current = 0;
    /// The expected step has been matched and its input is still held; it counts on release.
    bool active = false;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    /// One input sample: axes in [-1, 1] and the two buttons. A matched step counts when its
    /// input is released; a single wrong input is ignored; two inputs at once start over.
    void UpdateInput(float horizontal, float vertical, bool fire, bool jump);

    /// The token of one sample (first match wins: down, up, left, right, jump, fire).
    static KonamiInput Classify(float horizontal, float vertical, bool fire, bool jump);

private:
    void PlaySound(const std::string& name);
};

std::span<const char* const> EnumNames(KonamiCode::KonamiInput);
