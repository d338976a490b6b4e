#include "platform/physics/detail/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

constexpr float kMinExtent = b2_linearSlop;  // Box2D cannot hold a thinner shape

inline void Turn(float degrees, float& x, float& y) {
    if (degrees == 0.0f) return;
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    float nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

ColliderRecord* RecordOf(b2Fixture* f) { return reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer); }

// Active and not being destroyed: every object from here to the root is active. (Checked by
// walking the parents, because during a deactivation the children's flags change last.)
bool Eligible(const GameObject& o) {
    if (o.IsDestroyed()) return false;
    for (const GameObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

}  // namespace

Pose PoseOf(const GameObject& object, const GameObject* ancestor) {
    const Transform& t = object.transform();
    Pose p{t.localPosition.x, t.localPosition.y, t.localRotation, t.localScale.x, t.localScale.y};
    for (const GameObject* o = object.parent(); o && o != ancestor; o = o->parent()) {
        const Transform& pt = o->transform();
        float x = p.x * pt.localScale.x, y = p.y * pt.localScale.y;
        Turn(pt.localRotation, x, y);
        p.x = pt.localPosition.x + x;
        p.y = pt.localPosition.y + y;
        p.angle += pt.localRotation;
        p.sx *= pt.localScale.x;
        p.sy *= pt.localScale.y;
    }
    return p;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), layers_(engine.layers()), world_(b2Vec2(0.0f, -9.81f)) {
    world_.SetContactListener(this);
}

PhysicsWorld::~PhysicsWorld() {
    world_.SetContactListener(nullptr);
    // Components that outlive the world (a system torn down first) must not reach back into it.
    for (auto& b : bodies_) {
        b->component->record_ = nullptr;
        b->component->world_ = nullptr;
    }
    for (auto& c : colliders_) {
        c->component->record_ = nullptr;
        c->component->world_ = nullptr;
    }
}

// ---------------------------------------------------------------- bodies

BodyRecord* PhysicsWorld::NearestBody(const GameObject& from, const Rigidbody2D* exclude) {
    for (const GameObject* o = &from; o; o = o->parent()) {
        Rigidbody2D* rb = o->GetComponent<Rigidbody2D>();
        if (!rb || rb == exclude) continue;
        if (rb->record_) return rb->record_;
        // A body whose own OnEnable has not run yet (same spawn) enters now, so its colliders
        // are built on it once instead of first as static ones.
        if (rb->enabled() && Eligible(*o)) return AddBody(*rb);
    }
    return nullptr;
}

BodyRecord* PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.record_) return rb.record_;
    GameObject& obj = rb.gameObject();
    auto rec = std::make_unique<BodyRecord>();
    rec->component = &rb;
    rec->pose = PoseOf(obj);
    b2BodyDef def;
    def.type = ToB2(rb.def_.bodyType);
    def.position.Set(rec->pose.x, rec->pose.y);
    def.angle = rec->pose.angle * kDegToRad;
    def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    def.gravityScale = rb.def_.gravityScale;
    def.fixedRotation = rb.def_.fixedRotation;
    def.linearDamping = rb.def_.drag;
    def.angularDamping = rb.def_.angularDrag;
    def.bullet = rb.def_.bullet;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
    rec->body = world_.CreateBody(&def);
    rec->bodyX = def.position.x;
    rec->bodyY = def.position.y;
    rec->bodyAngle = def.angle;
    rec->index = bodies_.size();
    BodyRecord* raw = rec.get();
    bodies_.push_back(std::move(rec));
    rb.record_ = raw;
    rb.world_ = this;
    ApplyMass(*raw);
    if (rb.pendingForce_.x != 0.0f || rb.pendingForce_.y != 0.0f) {
        raw->body->ApplyForceToCenter(b2Vec2(rb.pendingForce_.x, rb.pendingForce_.y), true);
        rb.pendingForce_ = {};
    }
    // Colliders already in the world below this body (it was added later) move onto it.
    for (Collider2D* c : obj.GetComponentsInChildren<Collider2D>()) {
        ColliderRecord* cr = c->record_;
        if (!cr || !cr->fixture || cr->owner == raw) continue;
        if (NearestBody(c->gameObject(), nullptr) != raw) continue;
        Detach(*cr, false);
        Attach(*cr);
    }
    return raw;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    BodyRecord* rec = rb.record_;
    if (!rec) return;
    b2Vec2 v = rec->body->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = rec->body->GetAngularVelocity() / kDegToRad;
    // Colliders that stay in the world end their contacts normally and move elsewhere; those
    // leaving with the body (same object, or deactivated or destroyed with it) end silently.
    std::vector<ColliderRecord*> moving;
    for (ColliderRecord* cr : std::vector<ColliderRecord*>(rec->colliders)) {
        bool stays = cr->component->enabled() && Eligible(cr->component->gameObject());
        cr->owner = nullptr;  // no mass update on a body about to go
        if (!stays) ++cr->component->worldEntries_;
        if (cr->fixture) {
            if (!stays) ++silent_;
            rec->body->DestroyFixture(cr->fixture);
            if (!stays) --silent_;
            cr->fixture = nullptr;
        }
        if (stays) moving.push_back(cr);
    }
    rec->colliders.clear();
    ++silent_;
    world_.DestroyBody(rec->body);
    --silent_;
    size_t i = rec->index;
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();  // frees rec
    rb.record_ = nullptr;
    rb.world_ = nullptr;
    for (ColliderRecord* cr : moving) Attach(*cr, &rb);
    // The others stay registered, out of the world, until their own OnDisable.
}

void PhysicsWorld::ApplyMass(BodyRecord& r) {
    b2Body* b = r.body;
    if (b->GetType() != b2_dynamicBody) return;
    Rigidbody2D& rb = *r.component;
    b->ResetMassData();
    bool solid = false;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) solid = solid || !f->IsSensor();
    b2MassData md;
    b->GetMassData(&md);
    float mass = rb.def_.mass > 0.0f ? rb.def_.mass : 1.0f;
    if (solid && md.mass > 0.0f) {
        md.I *= mass / md.mass;  // the same spread, our weight
    } else {
        md.center.SetZero();
        md.I = mass * 0.1f;
    }
    md.mass = mass;
    b->SetMassData(&md);
}

void PhysicsWorld::ApplySettings(Rigidbody2D& rb) {
    BodyRecord* r = rb.record_;
    if (!r) return;
    b2Body* b = r->body;
    if (b->GetType() != ToB2(rb.def_.bodyType)) b->SetType(ToB2(rb.def_.bodyType));
    b->SetGravityScale(rb.def_.gravityScale);
    if (b->IsFixedRotation() != rb.def_.fixedRotation) b->SetFixedRotation(rb.def_.fixedRotation);
    b->SetLinearDamping(rb.def_.drag);
    b->SetAngularDamping(rb.def_.angularDrag);
    b->SetBullet(rb.def_.bullet);
    ApplyMass(*r);
    b->SetAwake(true);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->component = &c;
    rec->index = colliders_.size();
    ColliderRecord* raw = rec.get();
    colliders_.push_back(std::move(rec));
    ++c.worldEntries_;
    // Attached before the component points at its record: a body that enters the world during
    // Attach (same spawn) must not pick this collider up a second time.
    Attach(*raw);
    c.record_ = raw;
    c.world_ = this;
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    ColliderRecord* rec = c.record_;
    if (!rec) return;
    Detach(*rec, true);
    ++c.worldEntries_;  // whatever was queued about it is stale now
    size_t i = rec->index;
    std::swap(colliders_[i], colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();
    c.record_ = nullptr;
    c.world_ = nullptr;
}

void PhysicsWorld::Attach(ColliderRecord& r, const Rigidbody2D* exclude) {
    const GameObject& obj = r.component->gameObject();
    r.owner = NearestBody(obj, exclude);
    r.layer = obj.layer;
    if (r.owner) {
        const GameObject& bodyObj = r.owner->component->gameObject();
        r.pose = &obj == &bodyObj ? Pose{} : PoseOf(obj, &bodyObj);
        r.owner->colliders.push_back(&r);
    } else {
        // No rigid body above: a static body of its own that follows the object's transform.
        // Moved with SetTransform (not as a kinematic body with a velocity), so it carries
        // nothing along; the sync wakes what rests on it.
        r.pose = PoseOf(obj);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(r.pose.x, r.pose.y);
        def.angle = r.pose.angle * kDegToRad;
        r.holder = world_.CreateBody(&def);
    }
    r.geometry = ComputeGeometry(r);
    MakeFixture(r);
}

void PhysicsWorld::Detach(ColliderRecord& r, bool silent) {
    if (silent) ++silent_;
    if (r.fixture) {
        r.fixture->GetBody()->DestroyFixture(r.fixture);
        r.fixture = nullptr;
    }
    if (r.owner) {
        auto& list = r.owner->colliders;
        list.erase(std::remove(list.begin(), list.end(), &r), list.end());
        ApplyMass(*r.owner);
        r.owner = nullptr;
    }
    if (r.holder) {
        world_.DestroyBody(r.holder);
        r.holder = nullptr;
    }
    if (silent) --silent_;
}

b2Filter PhysicsWorld::FilterFor(int layer) const {
    b2Filter f;
    int l = layer >= 0 && layer < 32 ? layer : 0;
    // Box2D's filter has 16 bits; layers above 15 share the last one (the table allows 32 names,
    // the game uses fewer than 16).
    int bit = std::min(l, 15);
    f.categoryBits = static_cast<uint16>(1u << bit);
    std::uint32_t mask = layers_.CollisionMask(l);
    uint16 m = 0;
    for (int i = 0; i < 32; ++i)
        if ((mask >> i) & 1u) m = static_cast<uint16>(m | (1u << std::min(i, 15)));
    f.maskBits = m;
    return f;
}

void PhysicsWorld::MakeFixture(ColliderRecord& r) {
    const Collider2D& c = *r.component;
    const Geometry& g = r.geometry;
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fd;
    if (g.circle) {
        circle.m_p.Set(g.cx, g.cy);
        circle.m_radius = g.a;
        fd.shape = &circle;
    } else {
        box.SetAsBox(g.a, g.b, b2Vec2(g.cx, g.cy), g.angle);
        fd.shape = &box;
    }
    fd.isSensor = c.def_.isTrigger;
    fd.density = c.def_.isTrigger ? 0.0f : 1.0f;  // triggers do not weigh on their body
    fd.friction = c.def_.friction;
    fd.restitution = c.def_.bounciness;
    fd.filter = FilterFor(r.layer);
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    b2Body* body = r.owner ? r.owner->body : r.holder;
    r.fixture = body->CreateFixture(&fd);
    if (r.owner) ApplyMass(*r.owner);
    body->SetAwake(true);
    WakeOverlapping(*r.fixture);
}

void PhysicsWorld::WakeOverlapping(b2Fixture& fixture) {
    // Box2D does not update a contact between a sleeping body and a static one, so a body asleep
    // where a static collider appears (or grows) would never touch it.
    if (fixture.GetBody()->GetType() == b2_dynamicBody) return;
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    world_.QueryAABB(&waker, fixture.GetAABB(0));
}

Geometry PhysicsWorld::ComputeGeometry(const ColliderRecord& r) const {
    // r.pose is the collider object's pose in its body's frame (or the world for a holder, whose
    // body sits at that pose, so only its scale counts).
    const Collider2D& c = *r.component;
    Collider2D::Shape s = c.GetShape();
    Pose p = r.pose;
    float bsx = 1.0f, bsy = 1.0f;  // the body object's own world scale stretches its frame
    if (r.owner) {
        const Pose& bp = r.owner->pose;
        bsx = bp.sx;
        bsy = bp.sy;
    } else {
        p.x = p.y = p.angle = 0.0f;
    }
    float ox = c.def_.offset.x * p.sx, oy = c.def_.offset.y * p.sy;
    Turn(p.angle, ox, oy);
    Geometry g;
    g.bsx = bsx;
    g.bsy = bsy;
    g.cx = (p.x + ox) * bsx;
    g.cy = (p.y + oy) * bsy;
    g.angle = p.angle * kDegToRad;
    float sx = std::fabs(p.sx * bsx), sy = std::fabs(p.sy * bsy);
    g.circle = s.circle;
    if (s.circle) {
        g.a = std::max(std::fabs(s.radius) * std::max(sx, sy), kMinExtent);
    } else {
        g.a = std::max(std::fabs(s.size.x) * sx * 0.5f, kMinExtent);
        g.b = std::max(std::fabs(s.size.y) * sy * 0.5f, kMinExtent);
    }
    return g;
}

void PhysicsWorld::UpdateShape(Collider2D& c) {
    ColliderRecord* r = c.record_;
    if (!r || !r->fixture) return;
    Geometry g = ComputeGeometry(*r);
    if (g == r->geometry) return;
    r->geometry = g;
    // Box2D allows a fixture's shape to change in place as long as its vertex count stays;
    // the contacts then stay, and the next step tells whether they still touch.
    b2Shape* shape = r->fixture->GetShape();
    if (g.circle) {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p.Set(g.cx, g.cy);
        circle->m_radius = g.a;
    } else {
        static_cast<b2PolygonShape*>(shape)->SetAsBox(g.a, g.b, b2Vec2(g.cx, g.cy), g.angle);
    }
    b2Body* body = r->fixture->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase box
    body->SetAwake(true);
    WakeOverlapping(*r->fixture);
    if (r->owner) ApplyMass(*r->owner);
}

void PhysicsWorld::RebuildFixture(Collider2D& c) {
    ColliderRecord* r = c.record_;
    if (!r || !r->fixture) return;
    r->fixture->GetBody()->DestroyFixture(r->fixture);
    r->fixture = nullptr;
    r->geometry = ComputeGeometry(*r);
    MakeFixture(*r);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Teleport(b2Body* body, const Pose& pose) {
    body->SetTransform(b2Vec2(pose.x, pose.y), pose.angle * kDegToRad);
    body->SetAwake(true);
    // Bodies resting on a moved body are woken, or a sleeping one would hang in the air (or
    // sink) when the ground under it moves.
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
}

void PhysicsWorld::SyncTransforms() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyRecord& r = *bodies_[i];
        GameObject& obj = r.component->gameObject();
        if (obj.IsDestroyed()) {
            // Marked for destruction: out of the world now, though the object lives to the end
            // of the frame. Removing it swaps another record into slot i.
            Rigidbody2D& rb = *r.component;
            RemoveBody(rb);
            --i;
            continue;
        }
        Pose p = PoseOf(obj);
        if (p == r.pose) continue;
        if (p.x != r.pose.x || p.y != r.pose.y || p.angle != r.pose.angle) {
            Teleport(r.body, p);
            r.bodyX = p.x;
            r.bodyY = p.y;
            r.bodyAngle = p.angle * kDegToRad;
        }
        r.pose = p;
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRecord& r = *colliders_[i];
        Collider2D& c = *r.component;
        if (!r.fixture) continue;  // out of the world until its OnDisable
        const GameObject& obj = c.gameObject();
        if (obj.IsDestroyed()) {
            Detach(r, true);
            ++c.worldEntries_;
            continue;
        }
        if (obj.layer != r.layer) {
            r.layer = obj.layer;
            r.fixture->SetFilterData(FilterFor(r.layer));
        }
        if (!r.owner) {
            Pose p = PoseOf(obj);
            if (p == r.pose) continue;
            bool moved = p.x != r.pose.x || p.y != r.pose.y || p.angle != r.pose.angle;
            bool scaled = p.sx != r.pose.sx || p.sy != r.pose.sy;
            r.pose = p;
            if (moved) Teleport(r.holder, p);
            if (scaled) UpdateShape(c);
        } else {
            const BodyRecord& owner = *r.owner;
            const GameObject& bodyObj = owner.component->gameObject();
            const bool sameScale = owner.pose.sx == r.geometry.bsx && owner.pose.sy == r.geometry.bsy;
            if (&obj != &bodyObj) {
                // Its own size and offset reshape it when they are set; only a move against
                // the body or a new body scale is looked for here.
                Pose p = PoseOf(obj, &bodyObj);
                if (p == r.pose && sameScale) continue;
                r.pose = p;
            } else if (sameScale) {
                continue;  // the usual case
            }
            UpdateShape(c);  // does nothing unless the shape in the body's frame changed
        }
    }
}

void PhysicsWorld::Step(float dt, int velocityIterations, int positionIterations) {
    world_.Step(dt, velocityIterations, positionIterations);
}

void PhysicsWorld::WritePoses() {
    for (auto& rp : bodies_) {
        BodyRecord& r = *rp;
        b2Body* b = r.body;
        if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        const b2Vec2& p = b->GetPosition();
        float a = b->GetAngle();
        if (p.x == r.bodyX && p.y == r.bodyY && a == r.bodyAngle) continue;
        GameObject& obj = r.component->gameObject();
        Transform& t = obj.transform();
        if (!obj.parent()) {  // the usual case: world and local are one
            t.localPosition.x = p.x;
            t.localPosition.y = p.y;
            if (a != r.bodyAngle) t.localRotation = a / kDegToRad;
        } else {
            if (p.x != r.bodyX || p.y != r.bodyY) t.SetPosition({p.x, p.y, t.position().z});
            if (a != r.bodyAngle) t.SetRotation(a / kDegToRad);
        }
        r.bodyX = p.x;
        r.bodyY = p.y;
        r.bodyAngle = a;
        r.pose = PoseOf(obj);
    }
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Push(ContactEvent::Kind kind, b2Contact* contact) {
    ColliderRecord* ra = RecordOf(contact->GetFixtureA());
    ColliderRecord* rb = RecordOf(contact->GetFixtureB());
    if (!ra || !rb) return;
    ContactEvent e;
    e.kind = kind;
    e.a = ra->component;
    e.b = rb->component;
    e.entryA = ra->component->worldEntries_;
    e.entryB = rb->component->worldEntries_;
    if (kind == ContactEvent::Kind::CollisionEnter) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        b2Vec2 sum(0.0f, 0.0f);
        for (int i = 0; i < n; ++i) sum += wm.points[i];
        if (n > 0) e.point = {sum.x / static_cast<float>(n), sum.y / static_cast<float>(n)};
        e.normal = {wm.normal.x, wm.normal.y};
        b2Body* ba = contact->GetFixtureA()->GetBody();
        b2Body* bb = contact->GetFixtureB()->GetBody();
        b2Vec2 pt(e.point.x, e.point.y);
        b2Vec2 va = ba->GetLinearVelocityFromWorldPoint(pt);
        b2Vec2 vb = bb->GetLinearVelocityFromWorldPoint(pt);
        e.velocityA = {va.x, va.y};
        e.velocityB = {vb.x, vb.y};
    }
    events_.push_back(std::move(e));
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    Push(trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter, contact);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    if (silent_ > 0) return;
    // Solid contacts have no exit hook; a trigger's end is its exit.
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
        Push(ContactEvent::Kind::TriggerExit, contact);
}

void PhysicsWorld::DeliverContacts() {
    if (events_.empty()) return;
    std::vector<ContactEvent> events;
    events.swap(events_);  // what hooks cause now is delivered after the next step
    auto current = [](const Ref<Collider2D>& ref, unsigned entry) -> Collider2D* {
        Collider2D* c = ref.get();
        return c && c->record_ && c->record_->fixture && c->worldEntries_ == entry ? c : nullptr;
    };
    auto deliver = [&](const ContactEvent& e, bool sideA) {
        Collider2D* self = sideA ? current(e.a, e.entryA) : current(e.b, e.entryB);
        Collider2D* other = sideA ? current(e.b, e.entryB) : current(e.a, e.entryA);
        if (!self || !other) return;
        GameObject& obj = self->gameObject();
        if (obj.IsDestroyed() || !obj.activeInHierarchy() || other->gameObject().IsDestroyed()) return;
        std::vector<Ref<Component>> list;
        list.reserve(obj.components().size());
        for (const auto& c : obj.components()) list.emplace_back(c.get());
        for (const Ref<Component>& ref : list) {
            Component* comp = ref.get();
            // Checked before each call: an earlier hook may have destroyed or switched things.
            self = sideA ? current(e.a, e.entryA) : current(e.b, e.entryB);
            other = sideA ? current(e.b, e.entryB) : current(e.a, e.entryA);
            if (!self || !other || obj.IsDestroyed() || !obj.activeInHierarchy() || other->gameObject().IsDestroyed())
                break;
            if (!comp || !comp->isActiveAndEnabled()) continue;
            switch (e.kind) {
                case ContactEvent::Kind::TriggerEnter:
                    comp->OnTriggerEnter2D(*other);
                    break;
                case ContactEvent::Kind::TriggerExit:
                    comp->OnTriggerExit2D(*other);
                    break;
                case ContactEvent::Kind::CollisionEnter: {
                    Collision2D col;
                    col.collider = other;
                    col.gameObject = &other->gameObject();
                    col.rigidbody = other->attachedRigidbody();
                    col.thisCollider = self;
                    col.point = e.point;
                    col.normal = sideA ? Vec2{-e.normal.x, -e.normal.y} : e.normal;
                    col.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                    comp->OnCollisionEnter2D(col);
                    break;
                }
            }
        }
    };
    for (const ContactEvent& e : events) {
        deliver(e, true);
        deliver(e, false);
    }
}

// ---------------------------------------------------------------- queries

namespace {

struct RayCollector final : b2RayCastCallback {
    LayerMask mask;
    bool all = false;
    std::vector<std::pair<float, RaycastHit2D>> hits;  // fraction, hit
    std::vector<const b2Fixture*> fixtures;

    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        ColliderRecord* r = RecordOf(f);
        if (!r || !mask.Contains(r->component->gameObject().layer)) return -1.0f;  // pass through
        RaycastHit2D h;
        h.collider = r->component;
        h.point = {point.x, point.y};
        h.normal = {normal.x, normal.y};
        if (all) {
            hits.emplace_back(fraction, h);
            fixtures.push_back(f);
            return 1.0f;
        }
        if (hits.empty())
            hits.emplace_back(fraction, h);
        else if (fraction < hits[0].first)
            hits[0] = {fraction, h};
        return fraction;  // only nearer hits from here on
    }
};

struct PointCollector final : b2QueryCallback {
    b2Vec2 point;
    LayerMask mask;
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        ColliderRecord* r = RecordOf(f);
        if (r && mask.Contains(r->component->gameObject().layer) && f->TestPoint(point)) found.push_back(f);
        return true;
    }
};

struct CircleCollector final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform xf;
    LayerMask mask;
    bool firstOnly = false;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
        ColliderRecord* r = RecordOf(f);
        if (!r || !mask.Contains(r->component->gameObject().layer)) return true;
        if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) return true;
        found.push_back(r->component);
        return !firstOnly;
    }
};

}  // namespace

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const {
    std::vector<RaycastHit2D> out;
    float len = direction.Length();
    if (len <= 0.0f || !(distance >= 0.0f)) return out;
    b2Vec2 d(direction.x / len, direction.y / len);
    b2Vec2 p1(origin.x, origin.y);
    // Colliders containing the origin are hit at distance 0 (Box2D's rays ignore them).
    PointCollector inside;
    inside.point = p1;
    inside.mask = mask;
    b2AABB box;
    box.lowerBound = p1 - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = p1 + b2Vec2(b2_linearSlop, b2_linearSlop);
    world_.QueryAABB(&inside, box);
    for (b2Fixture* f : inside.found) {
        RaycastHit2D h;
        h.collider = RecordOf(f)->component;
        h.point = origin;
        h.normal = {-d.x, -d.y};
        out.push_back(h);
    }
    // A ray of unbounded length stops at a far but finite point.
    float reach = std::isfinite(distance) ? distance : 1.0e6f;
    if (reach > 0.0f) {
        RayCollector rays;
        rays.mask = mask;
        rays.all = true;
        world_.RayCast(&rays, p1, p1 + reach * d);
        std::vector<std::pair<float, RaycastHit2D>> sorted;
        for (size_t i = 0; i < rays.hits.size(); ++i)
            if (std::find(inside.found.begin(), inside.found.end(), rays.fixtures[i]) == inside.found.end())
                sorted.push_back(rays.hits[i]);
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (auto& [fraction, h] : sorted) {
            h.distance = fraction * reach;
            out.push_back(h);
        }
    }
    return out;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const {
    float len = direction.Length();
    if (len <= 0.0f || !(distance >= 0.0f)) return {};
    b2Vec2 d(direction.x / len, direction.y / len);
    b2Vec2 p1(origin.x, origin.y);
    PointCollector inside;
    inside.point = p1;
    inside.mask = mask;
    b2AABB box;
    box.lowerBound = p1 - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = p1 + b2Vec2(b2_linearSlop, b2_linearSlop);
    world_.QueryAABB(&inside, box);
    if (!inside.found.empty()) {
        RaycastHit2D h;
        h.collider = RecordOf(inside.found.front())->component;
        h.point = origin;
        h.normal = {-d.x, -d.y};
        return h;
    }
    float reach = std::isfinite(distance) ? distance : 1.0e6f;
    if (reach <= 0.0f) return {};
    RayCollector rays;
    rays.mask = mask;
    world_.RayCast(&rays, p1, p1 + reach * d);
    if (rays.hits.empty()) return {};
    RaycastHit2D h = rays.hits[0].second;
    h.distance = rays.hits[0].first * reach;
    return h;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                                        bool firstOnly) const {
    CircleCollector q;
    q.circle.m_radius = std::max(radius, 0.0f);
    q.circle.m_p.SetZero();
    q.xf.Set(b2Vec2(center.x, center.y), 0.0f);
    q.mask = mask;
    q.firstOnly = firstOnly;
    b2AABB box;
    box.lowerBound.Set(center.x - q.circle.m_radius, center.y - q.circle.m_radius);
    box.upperBound.Set(center.x + q.circle.m_radius, center.y + q.circle.m_radius);
    world_.QueryAABB(&q, box);
    return std::move(q.found);
}

}  // namespace engine::detail
