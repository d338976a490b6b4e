#include "vehicle/AIControl.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "vehicle/AISensor.h"
#include "vehicle/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace {

// The world box of a solid collider (its turn is not counted: the things planned for stand
// upright).
bool BoxOf(const engine::Collider2D& c, AIControl::Box& out) {
    const engine::Transform& t = c.transform();
    const engine::Vec2 scale = t.lossyScale();
    const engine::Vec2 centre = t.position().xy() + engine::Vec2{c.offset().x * scale.x, c.offset().y * scale.y};
    float hx = 0.0f, hy = 0.0f;
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&c)) {
        hx = 0.5f * box->size().x * std::abs(scale.x);
        hy = 0.5f * box->size().y * std::abs(scale.y);
    } else if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&c)) {
        hx = hy = circle->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
    } else {
        return false;
    }
    out = {centre.x - hx, centre.x + hx, centre.y - hy, centre.y + hy};
    return true;
}

}  // namespace

// A copy (a spawned prototype) takes the scene settings; what it has seen starts afresh.
AIControl::AIControl(const AIControl& other)
    : engine::Component(other), speed(other.speed), planAhead(other.planAhead) {}

void AIControl::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "speed", speed);
    engine::Field(v, "planAhead", planAhead);
}

void AIControl::Awake() {
    m_Character = GetComponent<PlayerController>();
    m_AISensor = gameObject().GetComponentInChildren<AISensor>();
}

void AIControl::Update() {
    if (planAhead) return;
    AISensor* sensor = m_AISensor.get();
    if (!sensor) return;
    if (!m_Jump) m_Jump = sensor->jump;
    if (!m_Fire) m_Fire = sensor->fire;
}

float AIControl::NextSteering(float dt) {
    waitInput += speed * dt;
    // True for phases from about 0.93 to 2.21 in each turn of 6.28, roughly a fifth; outside it
    // the steering phase stands still.
    if (std::sin(waitInput) > 0.8f) {
        input += speed * dt;
        return std::sin(input);
    }
    return 0.0f;
}

void AIControl::JumpWindow(float jumpSpeed, float gravity, float closing, float length, float width, float clearance,
                           float& lo, float& hi) {
    lo = 1.0f;
    hi = 0.0f;
    if (!(gravity > 0.0f) || !(closing > 0.0f)) return;
    const float d = jumpSpeed * jumpSpeed - 2.0f * gravity * std::max(clearance, 0.0f);
    if (d < 0.0f) return;                                     // the jump does not rise that high
    const float up = (jumpSpeed - std::sqrt(d)) / gravity;    // the wheels pass the clearance going up
    const float down = (jumpSpeed + std::sqrt(d)) / gravity;  // and coming down
    lo = closing * up;
    hi = closing * down - width - length;
}

AIControl::Box AIControl::OwnBox() {
    if (ownKnown_) return own_;
    const engine::Vec2 root = transform().position().xy();
    bool any = false;
    for (engine::Collider2D* c : gameObject().GetComponents<engine::Collider2D>()) {
        Box b;
        if (c->isTrigger() || !BoxOf(*c, b)) continue;
        b = {b.x0 - root.x, b.x1 - root.x, b.y0 - root.y, b.y1 - root.y};
        own_ = any ? Box{std::min(own_.x0, b.x0), std::max(own_.x1, b.x1), std::min(own_.y0, b.y0),
                         std::max(own_.y1, b.y1)}
                   : b;
        any = true;
    }
    if (!any) own_ = {-1.0f, 1.0f, -0.5f, 0.5f};
    ownKnown_ = true;
    return own_;
}

namespace {

constexpr float kShotHalfHeight = 0.1f;

// An attacker flying about: where it is, how fast it moves and how that changes.
struct Flyer {
    AIControl::Box box;
    engine::Vec2 v, a;
};

// What the vehicle knows of itself and its course in one look.
struct Sight {
    AIControl::Box self;  // its own box in the world
    engine::Vec2 at;      // its position
    float vx = 0.0f;      // its speed in the world
    float course = 0.0f;  // how fast the course comes at it
    float jumpSpeed = 0.0f;
    float gravity = 0.0f;
    float gravityScale = 1.0f;
    float height = 0.0f;  // how high a jump lifts the wheels
    float length = 0.0f;
    float range = 0.0f;  // how far its shots fly
    float shotSpeed = 1.0f;
    float dt = 0.0f;              // since the last look
    engine::Vec2 frontAt, topAt;  // the muzzles
    bool grounded = false;
    float gunReadyIn = 0.0f;  // real seconds until the gun may fire (huge while it is too hot)
    int enemyShotLayer = -1;
    std::vector<Flyer> flyers;  // attackers flying about near it
};

// A thing at wheel level that the vehicle closes on.
struct Coming {
    AIControl::Box box;
    float closing = 0.0f;    // how fast it comes at the vehicle
    bool shootable = false;  // a target in the forward gun's line
};

// Fire forward at a target in the gun's line and reach; back away from one too tall to jump, to
// have time for more shots; fire upward at one that will be over the top gun when the shot
// gets there. V is the thing's speed in the world.
void AimAt(const Sight& s, const AIControl::Box& b, float v, AIControl::Plan& plan) {
    const bool inLine = b.y0 <= s.frontAt.y + kShotHalfHeight && b.y1 >= s.frontAt.y - kShotHalfHeight;
    if (inLine && b.x1 > s.frontAt.x - 0.3f && b.x0 - s.frontAt.x <= s.range) plan.fire = true;
    const bool tooHigh = b.y1 - s.self.y0 + AIControl::kJumpClearance + 0.1f >= s.height;
    if (inLine && tooHigh && b.x1 > s.frontAt.x - 0.3f && b.x0 - s.frontAt.x <= s.range + 4.0f) plan.back = true;
    if (b.y0 > s.topAt.y && b.y0 - s.topAt.y <= s.range) {
        const float t = (b.y0 - s.topAt.y) / s.shotSpeed;
        const float shift = (v - s.vx) * t;
        if (b.x0 + shift - 0.3f <= s.topAt.x && b.x1 + shift + 0.3f >= s.topAt.x) plan.fire = true;
    }
}

// A bomb falling onto the vehicle is driven away from.
void DodgeBomb(const Sight& s, const AIControl::Box& b, float v, const engine::Rigidbody2D* rb, AIControl::Plan& plan) {
    if (b.y0 <= s.self.y1 - 0.2f) return;
    const float vy = rb ? rb->velocity().y : 0.0f;
    const float fall = rb ? s.gravity / std::max(s.gravityScale, 0.01f) * rb->gravityScale() : 0.0f;
    const float drop = b.y0 - s.self.y1;
    // When it reaches the vehicle's roof: drop = -vy t + fall t^2 / 2.
    float t = -1.0f;
    if (fall > 0.0f)
        t = (vy + std::sqrt(std::max(vy * vy + 2.0f * fall * drop, 0.0f))) / fall;
    else if (vy < -0.1f)
        t = drop / -vy;
    if (t < 0.0f || t >= 2.0f) return;
    const float x = 0.5f * (b.x0 + b.x1) + (v - s.vx) * t;
    const float centre = 0.5f * (s.self.x0 + s.self.x1);
    if (x > s.self.x0 - 0.6f && x < s.self.x1 + 0.6f) plan.steer = x < centre ? 1.0f : -1.0f;
}

// The distances at which a jump clears A, or false when it is too high to jump (it has to be
// shot) or does not close in.
bool JumpWindowFor(const Sight& s, const Coming& a, float& lo, float& hi) {
    const float clearance = a.box.y1 - s.self.y0 + AIControl::kJumpClearance;
    if (clearance + 0.1f >= s.height || a.closing <= 0.5f) return false;
    AIControl::JumpWindow(s.jumpSpeed, s.gravity, a.closing, s.length, a.box.x1 - a.box.x0, clearance, lo, hi);
    return true;
}

// Things ahead that come on together, with no room to land between them, are one jump when one
// jump clears them all.
std::vector<Coming> MergeAhead(const Sight& s, std::vector<Coming> ahead) {
    std::sort(ahead.begin(), ahead.end(), [](const Coming& a, const Coming& b) { return a.box.x0 < b.box.x0; });
    std::vector<Coming> merged;
    for (const Coming& a : ahead) {
        if (!merged.empty() && std::abs(merged.back().closing - a.closing) < 2.0f &&
            a.box.x0 - merged.back().box.x1 < s.length + 0.5f) {
            Coming both = merged.back();
            both.box = {both.box.x0, std::max(both.box.x1, a.box.x1), std::min(both.box.y0, a.box.y0),
                        std::max(both.box.y1, a.box.y1)};
            both.closing = std::min(both.closing, a.closing);
            both.shootable = false;
            float lo, hi;
            if (JumpWindowFor(s, both, lo, hi) && lo <= hi) {
                merged.back() = both;
                continue;
            }
        }
        merged.push_back(a);
    }
    return merged;
}

// Whether a jump taken now keeps the vehicle clear of every flyer until it lands (each one
// followed along its present course, its turn included).
bool FlightClear(const Sight& s) {
    if (s.flyers.empty() || !(s.gravity > 0.0f)) return true;
    constexpr float kMargin = 0.3f, kMostTurn = 10.0f, kStep = 0.04f;
    const float flight = 2.0f * s.jumpSpeed / s.gravity;
    for (const Flyer& f : s.flyers) {
        const engine::Vec2 a{std::clamp(f.a.x, -kMostTurn, kMostTurn), std::clamp(f.a.y, -kMostTurn, kMostTurn)};
        const int steps = static_cast<int>(flight / kStep);
        for (int step = 0; step <= steps; ++step) {
            const float t = static_cast<float>(step) * kStep;
            const float rise = s.jumpSpeed * t - 0.5f * s.gravity * t * t;
            const float dx = f.v.x * t + 0.5f * a.x * t * t - s.vx * t, dy = f.v.y * t + 0.5f * a.y * t * t - rise;
            if (f.box.x0 + dx < s.self.x1 + kMargin && f.box.x1 + dx > s.self.x0 - kMargin &&
                f.box.y0 + dy < s.self.y1 + kMargin && f.box.y1 + dy > s.self.y0 - kMargin)
                return false;
        }
    }
    return true;
}

// Whether the vehicle on the ground jumps now for what comes ahead and behind.
bool WantsJump(const Sight& s, const std::vector<Coming>& ahead, const std::vector<Coming>& behind) {
    auto wants = [&](const Coming& a, float gap) {
        float lo, hi;
        if (!JumpWindowFor(s, a, lo, hi)) return false;
        // A target the gun can reach is jumped as late as is safe: it may be shot first.
        const float at = lo > hi ? lo : (a.shootable ? lo + 0.25f * (hi - lo) : 0.5f * (lo + hi));
        if (gap < -0.2f) return false;
        // With an attacker flying about, the jump is taken at the first safe moment at which it
        // keeps clear of it (when none does, at the usual moment).
        if (!s.flyers.empty() && !a.shootable && lo <= hi && gap <= lo + 0.62f * (hi - lo) + a.closing * s.dt &&
            FlightClear(s))
            return true;
        return gap <= at + a.closing * s.dt;
    };
    // Only the nearest thing ahead counts: the ones after it are jumped after it.
    const std::vector<Coming> merged = MergeAhead(s, ahead);
    if (!merged.empty() && wants(merged.front(), merged.front().box.x0 - s.self.x1)) return true;
    for (const Coming& a : behind)
        if (a.closing > 2.0f && wants(a, s.self.x0 - a.box.x1)) return true;
    return false;
}

}  // namespace

AIControl::Plan AIControl::Look() {
    Plan plan;
    PlayerController* c = m_Character.get();
    engine::Physics2D* physics = engine::Physics2D::In(engine());
    engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
    if (!c || !physics || !body) return plan;

    const float now = time().Now();
    Sight s;
    s.dt = lastStepTime_ >= 0.0f && now > lastStepTime_ ? now - lastStepTime_ : time().fixedDeltaTime;
    lastStepTime_ = now;
    s.at = transform().position().xy();
    const Box local = OwnBox();
    s.self = {s.at.x + local.x0, s.at.x + local.x1, s.at.y + local.y0, s.at.y + local.y1};
    s.vx = body->velocity().x;
    s.gravityScale = body->gravityScale();
    s.course = c->courseSpeed;
    s.jumpSpeed = c->JumpSpeed();
    s.gravity = c->Gravity();
    s.height = c->JumpHeight();
    s.length = s.self.x1 - s.self.x0;
    s.range = c->m_ProjectileRange;
    s.shotSpeed = std::max(c->m_ProjectileForce, 1.0f);
    s.grounded = c->m_Grounded;
    s.gunReadyIn = c->gunTemperature >= c->maxGunTemperature
                       ? 1e9f
                       : std::max(c->lastShootTime + c->fireRate - time().Real(), 0.0f);
    const engine::GameObject* front = c->m_FrontMuzzle.get();
    const engine::GameObject* top = c->m_TopMuzzle.get();
    s.frontAt = front ? front->transform().position().xy() : engine::Vec2{s.self.x1, s.at.y};
    s.topAt = top ? top->transform().position().xy() : engine::Vec2{s.at.x, s.self.y1};
    const engine::LayerTable& layers = engine().layers();
    s.enemyShotLayer = layers.IndexOf("EnemyShot");
    const std::uint32_t mask = layers.Mask({"Enemy", "EnemyShot"});

    std::unordered_map<const engine::GameObject*, Track> seen;
    std::unordered_set<const engine::GameObject*> done;
    std::vector<Coming> ahead, behind;
    for (engine::Collider2D* col : physics->OverlapCircleAll(s.at, kLookRadius, mask)) {
        if (col->isTrigger()) continue;
        engine::GameObject& thing = col->gameObject();
        if (thing.root() == gameObject().root()) continue;
        Box b;
        if (!BoxOf(*col, b)) continue;
        // How fast it moves in the world: from where it was last step, else from its body, else
        // it lies on the course.
        const float x = 0.5f * (b.x0 + b.x1), y = 0.5f * (b.y0 + b.y1);
        float v = -s.course;
        Track track{x, y, v, 0.0f, false};
        engine::Vec2 accel{0.0f, 0.0f};
        if (auto it = tracks_.find(&thing); it != tracks_.end()) {
            v = track.vx = (x - it->second.x) / s.dt;
            track.vy = (y - it->second.y) / s.dt;
            track.moving = true;
            if (it->second.moving) accel = {(track.vx - it->second.vx) / s.dt, (track.vy - it->second.vy) / s.dt};
        } else if (const engine::Rigidbody2D* rb = col->attachedRigidbody()) {
            v = track.vx = rb->velocity().x;
        }
        if (!done.insert(&thing).second) continue;  // one plan per thing (its first collider)
        seen[&thing] = track;

        const bool shell = thing.layer == s.enemyShotLayer;
        const bool target = thing.name != "Crater" && (thing.CompareTag("AITarget") || shell);
        if (target) AimAt(s, b, v, plan);
        if (shell) DodgeBomb(s, b, v, col->attachedRigidbody(), plan);

        // What would run into the vehicle at wheel level is jumped; a shell in the gun's line is
        // shot down rather than jumped.
        const bool low = b.y0 < s.self.y1 - 0.1f && b.y1 > s.self.y0 + 0.02f;
        // An attacker flying about above (under its own power: things that fall are left to the
        // rest of the plan) is kept out of the way of the vehicle's jumps.
        const engine::Rigidbody2D* flies = col->attachedRigidbody();
        if (!low && !shell && track.moving && b.y0 >= s.self.y1 - 0.1f && flies &&
            (flies->bodyType() == engine::RigidbodyType2D::Kinematic || flies->gravityScale() == 0.0f) &&
            (std::abs(track.vx + s.course) > 0.5f || std::abs(track.vy) > 0.1f))
            s.flyers.push_back({b, {track.vx, track.vy}, accel});
        if (!low) continue;
        const bool inLine = b.y0 <= s.frontAt.y + kShotHalfHeight && b.y1 >= s.frontAt.y - kShotHalfHeight;
        // Only while the gun can fire before the shell arrives: one that comes in while the gun
        // waits or is too hot is jumped instead.
        const float closing = s.vx - v;
        const bool gunInTime = s.gunReadyIn + 2.0f * s.dt < (b.x0 - s.frontAt.x) / std::max(closing, 0.1f);
        const bool shotDown = shell && inLine && s.grounded && gunInTime;
        if (b.x0 >= s.self.x1 - 0.2f && !shotDown)
            ahead.push_back({b, s.vx - v, target && inLine});
        else if (b.x1 <= s.self.x0 + 0.2f && thing.CompareTag("Enemy"))
            behind.push_back({b, v - s.vx, false});
    }
    if (s.grounded && WantsJump(s, ahead, behind)) plan.jump = true;
    tracks_ = std::move(seen);
    return plan;
}

void AIControl::FixedUpdate() {
    float move = NextSteering(time().fixedDeltaTime);
    PlayerController* character = m_Character.get();
    if (!character) return;
    if (planAhead) {
        const Plan plan = Look();
        m_Jump = m_Jump || plan.jump;
        m_Fire = m_Fire || plan.fire;
        if (plan.back) move = -1.0f;
        if (plan.steer != 0.0f) move = plan.steer;
    }
    character->Move(move, ::engine::Component::input().GetKey(engine::Key::LeftControl), m_Jump);
    m_Jump = false;
    if (m_Fire) {
        character->Fire();
        m_Fire = false;
    }
}
