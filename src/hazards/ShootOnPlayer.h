#pragma once
// Makes an attacker fire once the vehicle has entered its wake-up zone (the trigger box on the
// same object): one shot at once (shootTime 0), or shots at intervals that shorten as the level
// rises (shootTime > 0), or never (shootTime < 0). The zone gets narrower as the level rises.
//
// Interval shots: the first leaves on the frame of waking; each next one follows
// shootTime × (3 − 0.5 × level) + [0, 0.5] seconds of game time later (level capped at 5), so a
// pause holds them back.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

class ShootOnPlayer : public engine::Component {
public:
    /// The level at which the zone and the intervals stop shrinking.
    static constexpr int kMaxLevel = 5;

    ShootOnPlayer() = default;
    ShootOnPlayer(const ShootOnPlayer&) = default;

    engine::TemplateRef projectilePrefab;  ///< scene: the shot
    engine::ObjectLink muzzlePosition;     ///< scene: where shots appear and their rotation; empty: never fires
    engine::Vec3 force;                    ///< scene: velocity given to each shot (x and y), world units per second
    float shootTime = 0.0f;                ///< scene: base interval; 0 a single shot, negative never
    bool gameObjectAsParent = true;        ///< scene: shots under this object (true) or under the game-flow controller
    bool activated = false;                ///< the vehicle has entered the zone
    bool fired = false;                    ///< the single shot (interval 0) has left
    float TimeToFire = 0.0f;               ///< game time at which the next interval shot is due
    int level = 0;                         ///< the level being played, capped at 5 (first frame)

    void Reflect(engine::FieldVisitor& v) override;
    /// Reads the level and narrows the zone: its width is divided by level + 1.
    void Start() override;
    /// Fires what is due, every rendered frame.
    void Update() override;
    /// Wakes (once) when the vehicle enters the zone.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Spawns one shot at the muzzle and sets its velocity; nothing without a muzzle.
    void Fire();
};
