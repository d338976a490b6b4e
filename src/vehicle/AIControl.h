#pragma once
// The control source of the self-driving vehicle behind the main menu (and of the player's
// vehicle in --autoplay): it steers by two slow sine waves, jumps when its sensor meets a crater
// or a mine and fires when its sensor meets a target.
//
// With `planAhead` it looks further than its sensor: it watches what the course brings at it
// (pits, mines, rocks, attackers and their shells and bombs, a speeder charging from behind)
// and, knowing its own vehicle (how high and how long it jumps, how far its shots fly, how fast
// the course comes at it), jumps so that it is over a thing while the thing passes under it and
// fires when a target lies in the line and reach of one of its guns.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <unordered_map>

class AISensor;
class PlayerController;

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

/// Sits beside the PlayerController of a self-driving vehicle template, with an AISensor on the
/// vehicle or one of its children.
class AIControl : public engine::Component {
public:
    AIControl() = default;
    AIControl(const AIControl& other);

    /// The vehicle it drives (same scene object), taken on creation.
    engine::Ref<PlayerController> m_Character;
    /// The first sensor on the vehicle or its children, taken on creation.
    engine::Ref<AISensor> m_AISensor;
    bool m_Jump = false;     ///< jump request waiting for the next physics step
    bool m_Fire = false;     ///< fire request waiting for the next physics step
    float input = 0.0f;      ///< phase of the steering wave, radians
    float waitInput = 0.0f;  ///< phase of the gating wave, radians
    /// Rate of both waves, radians per second of physics time (set in the template).
    float speed = 0.0f;
    /// scene: jump and fire by looking ahead with the vehicle's own figures instead of by the
    /// sensor's flags.
    bool planAhead = false;

    /// How far around the vehicle the plan looks, world units.
    static constexpr float kLookRadius = 32.0f;
    /// Room left between the vehicle's wheels and a thing it jumps over, world units.
    static constexpr float kJumpClearance = 0.25f;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    /// Latches the sensor's jump and fire until a physics step uses them.
    void Update() override;
    /// The gate opens while sin(waitInput) > 0.8; only then the steering wave moves and steers.
    void FixedUpdate() override;

    /// The steering of one physics step of DT seconds, advancing both phases.
    float NextSteering(float dt);

    /// An axis-aligned box in world units.
    struct Box {
        float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
    };
    /// What the plan wants in this physics step.
    struct Plan {
        bool jump = false;
        bool fire = false;
        bool back = false;   ///< steer back: a target comes that needs time to be shot
        float steer = 0.0f;  ///< steer this way (out from under a falling bomb); 0: as the waves say
    };
    /// Looks at what lies around the vehicle now and decides (also advances the record of how
    /// the things seen move).
    Plan Look();

    /// The take-off distance window for jumping a thing: the vehicle, whose wheels are at BOTTOM
    /// and which is LENGTH long, jumps at JUMPSPEED against GRAVITY while a thing of box BOX
    /// comes at it at CLOSING units per second. The thing's near edge must be between the
    /// returned lo and hi from the vehicle's near end at take-off; lo > hi when it cannot be
    /// cleared.
    static void JumpWindow(float jumpSpeed, float gravity, float closing, float length, float width, float clearance,
                           float& lo, float& hi);

private:
    Box OwnBox();
    Box own_;  // the vehicle's solid colliders, relative to its root
    bool ownKnown_ = false;
    /// Where a thing seen last step was and how it moved.
    struct Track {
        float x = 0.0f, y = 0.0f;    // its centre
        float vx = 0.0f, vy = 0.0f;  // its speed, when it was seen the step before too
        bool moving = false;
    };
    std::unordered_map<const engine::GameObject*, Track> tracks_;  // things seen last step
    float lastStepTime_ = -1.0f;
};
