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

AIControl::Plan AIControl::Look() {
    Plan plan;
    PlayerController* c = m_Character.get();
    engine::Physics2D* physics = engine::Physics2D::In(engine());
    engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
    if (!c || !physics || !body) return plan;

    const float now = time().Now();
    const float dt = lastStepTime_ >= 0.0f && now > lastStepTime_ ? now - lastStepTime_ : time().fixedDeltaTime;
    lastStepTime_ = now;

    const engine::Vec2 p = transform().position().xy();
    const Box local = OwnBox();
    const Box self{p.x + local.x0, p.x + local.x1, p.y + local.y0, p.y + local.y1};
    const float vx = body->velocity().x;
    const float course = c->courseSpeed;
    const float jumpSpeed = c->JumpSpeed();
    const float gravity = c->Gravity();
    const float height = c->JumpHeight();
    const float length = self.x1 - self.x0;
    const float range = c->m_ProjectileRange;
    const float shotSpeed = std::max(c->m_ProjectileForce, 1.0f);
    const engine::GameObject* front = c->m_FrontMuzzle.get();
    const engine::GameObject* top = c->m_TopMuzzle.get();
    const engine::Vec2 frontAt = front ? front->transform().position().xy() : engine::Vec2{self.x1, p.y};
    const engine::Vec2 topAt = top ? top->transform().position().xy() : engine::Vec2{p.x, self.y1};
    constexpr float kShotHalfHeight = 0.1f;

    const engine::LayerTable& layers = engine().layers();
    const int enemyShotLayer = layers.IndexOf("EnemyShot");
    const std::uint32_t mask = layers.Mask({"Enemy", "EnemyShot"});

    std::unordered_map<const engine::GameObject*, float> seen;
    std::unordered_set<const engine::GameObject*> done;
    struct Coming {
        Box box;
        float closing = 0.0f;    // how fast it comes at the vehicle
        bool shootable = false;  // a target in the forward gun's line
    };
    std::vector<Coming> ahead, behind;
    for (engine::Collider2D* col : physics->OverlapCircleAll(p, kLookRadius, mask)) {
        if (col->isTrigger()) continue;
        engine::GameObject& thing = col->gameObject();
        if (thing.root() == gameObject().root()) continue;
        Box b;
        if (!BoxOf(*col, b)) continue;
        // How fast it moves in the world: from where it was last step, else from its body, else
        // it lies on the course.
        const float x = 0.5f * (b.x0 + b.x1);
        float v = -course;
        if (auto it = lastX_.find(&thing); it != lastX_.end())
            v = (x - it->second) / dt;
        else if (const engine::Rigidbody2D* rb = col->attachedRigidbody())
            v = rb->velocity().x;
        seen[&thing] = x;
        if (!done.insert(&thing).second) continue;  // one plan per thing (its first collider)

        const bool pit = thing.name == "Crater";
        const bool target = !pit && (thing.CompareTag("AITarget") || thing.layer == enemyShotLayer);

        // Fire forward at a target in the gun's line and reach; one that comes close the vehicle
        // backs away from, to have time for more shots.
        const bool inLine = b.y0 <= frontAt.y + kShotHalfHeight && b.y1 >= frontAt.y - kShotHalfHeight;
        if (target && inLine && b.x1 > frontAt.x - 0.3f && b.x0 - frontAt.x <= range) plan.fire = true;
        const bool tooHigh = b.y1 - self.y0 + kJumpClearance + 0.1f >= height;
        if (target && inLine && tooHigh && b.x1 > frontAt.x - 0.3f && b.x0 - frontAt.x <= range + 4.0f)
            plan.back = true;
        // Fire upward at a target that will be over the top gun when the shot gets there.
        if (target && b.y0 > topAt.y && b.y0 - topAt.y <= range) {
            const float t = (b.y0 - topAt.y) / shotSpeed;
            const float shift = (v - vx) * t;
            if (b.x0 + shift - 0.3f <= topAt.x && b.x1 + shift + 0.3f >= topAt.x) plan.fire = true;
        }

        // A bomb falling onto the vehicle is driven away from.
        if (thing.layer == enemyShotLayer && b.y0 > self.y1 - 0.2f) {
            const engine::Rigidbody2D* rb = col->attachedRigidbody();
            const float vy = rb ? rb->velocity().y : 0.0f;
            const float fall = rb ? gravity / std::max(body->gravityScale(), 0.01f) * rb->gravityScale() : 0.0f;
            const float drop = b.y0 - self.y1;
            // When it reaches the vehicle's roof: drop = -vy t + fall t^2 / 2.
            float t = -1.0f;
            if (fall > 0.0f)
                t = (vy + std::sqrt(std::max(vy * vy + 2.0f * fall * drop, 0.0f))) / fall;
            else if (vy < -0.1f)
                t = drop / -vy;
            if (t >= 0.0f && t < 2.0f) {
                const float x = 0.5f * (b.x0 + b.x1) + (v - vx) * t;
                const float centre = 0.5f * (self.x0 + self.x1);
                if (x > self.x0 - 0.6f && x < self.x1 + 0.6f) plan.steer = x < centre ? 1.0f : -1.0f;
            }
        }

        // What would run into the vehicle at wheel level is jumped.
        const bool low = b.y0 < self.y1 - 0.1f && b.y1 > self.y0 + 0.02f;
        if (!low) continue;
        // A shell in the gun's line is shot down rather than jumped.
        const bool shotDown = thing.layer == enemyShotLayer && inLine && c->m_Grounded;
        if (b.x0 >= self.x1 - 0.2f && !shotDown)
            ahead.push_back({b, vx - v, target && inLine});
        else if (b.x1 <= self.x0 + 0.2f && thing.CompareTag("Enemy"))
            behind.push_back({b, v - vx, false});
    }

    if (c->m_Grounded) {
        auto window = [&](const Coming& a, float& lo, float& hi) {
            const float clearance = a.box.y1 - self.y0 + kJumpClearance;
            if (clearance + 0.1f >= height || a.closing <= 0.5f) return false;  // too high: it has to be shot
            JumpWindow(jumpSpeed, gravity, a.closing, length, a.box.x1 - a.box.x0, clearance, lo, hi);
            return true;
        };
        // Things ahead that come on together, with no room to land between them, are one jump
        // when one jump clears them all.
        std::sort(ahead.begin(), ahead.end(), [](const Coming& a, const Coming& b) { return a.box.x0 < b.box.x0; });
        std::vector<Coming> merged;
        for (const Coming& a : ahead) {
            if (!merged.empty() && std::abs(merged.back().closing - a.closing) < 2.0f &&
                a.box.x0 - merged.back().box.x1 < length + 0.5f) {
                Coming both = merged.back();
                both.box = {both.box.x0, std::max(both.box.x1, a.box.x1), std::min(both.box.y0, a.box.y0),
                            std::max(both.box.y1, a.box.y1)};
                both.closing = std::min(both.closing, a.closing);
                both.shootable = false;
                float lo, hi;
                if (window(both, lo, hi) && lo <= hi) {
                    merged.back() = both;
                    continue;
                }
            }
            merged.push_back(a);
        }
        auto wants = [&](const Coming& a, float gap) {
            float lo, hi;
            if (!window(a, lo, hi)) return false;
            // A target the gun can reach is jumped as late as is safe: it may be shot first.
            const float at = lo > hi ? lo : (a.shootable ? lo + 0.25f * (hi - lo) : 0.5f * (lo + hi));
            return gap >= -0.2f && gap <= at + a.closing * dt;
        };
        // Only the nearest thing ahead counts: the ones after it are jumped after it.
        if (!merged.empty() && wants(merged.front(), merged.front().box.x0 - self.x1)) {
            plan.jump = true;
        }
        for (const Coming& a : behind)
            if (a.closing > 2.0f && wants(a, self.x0 - a.box.x1)) plan.jump = true;
    }
    lastX_ = std::move(seen);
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
