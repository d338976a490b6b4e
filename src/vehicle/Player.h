#pragma once
// Life and death of a vehicle, on the root object of every vehicle template. A hit reaches it
// through OnHit and kills only while `active` and not `undead`. A death raises `deathEvent`
// (the vehicle is still in the scene while its handlers run), removes the vehicle at the end of
// the frame, leaves an explosion under `explosionParent` (the game flow sets its controller
// object, whose children are cleared with the field) and plays a sound. Counting lives is the
// game flow's business.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

#include <string>

class Player : public engine::Component {
public:
    Player() = default;
    Player(const Player&) = default;

    bool undead = false;                  ///< scene: hits never kill while true
    engine::Event<> deathEvent;           ///< raised when the vehicle dies
    std::string soundName;                ///< scene: the sound played on death
    engine::TemplateRef explosionPrefab;  ///< scene (may be empty): spawned where the vehicle died
    bool active = false;                  ///< hits count only while true; true from the first frame
    /// Where the explosion is spawned (at the scene's root when unset or gone).
    engine::Ref<engine::GameObject> explosionParent;

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;

    /// A hit: the vehicle dies if it is active and not undead; otherwise nothing.
    void OnHit();
    /// The death sequence, unconditionally.
    void Die();
    void SetPlayerActive(bool value) { active = value; }
    void SetUndead(bool value) { undead = value; }
    bool GetUndead() const { return undead; }
};
