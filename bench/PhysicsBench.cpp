// One physics step with 200 dynamic bodies and 400 static colliders: through the engine's
// physics layer (transform sync, pose write-back, contact queue and delivery) and the same world
// stepped by Box2D directly, in the same run. The two worlds are built in the same order from
// the same shapes, so Box2D simulates them identically; the difference is our layer's cost.
// Every 50 steps the bodies are thrown up again so the pile keeps moving and colliding.
//
// And one physics step of a real play world: the physics of the game at the busiest stretch of
// level 3 (its ground pieces, the vehicle, attackers and shots, copied from the running game
// with their colliders and bodies only), with the ground pieces scrolling left as the course
// does, beside a Box2D program that builds the same world from the same shapes and scrolls the
// same pieces. The argument is how the ground pieces are held: 0, each collider on a static
// body of its own moved to its object (today's layer); 1, each piece's colliders on one
// kinematic body, moved to its object; 2, the same body moved by a velocity; 3, each piece's
// colliders on one static body, moved to its object. The counter
// "ratio" is our layer's time over the Box2D program's.
#include "PlayScene.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/detail/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStatic = 400;
constexpr int kDynamic = 200;
constexpr float kStep = 0.02f;
constexpr int kWarmUp = 50;
constexpr int kSteps = 500;

struct Shape {
    float x, y;
    bool circle;
    float w, h;  // box size, or the circle's diameter in w
};

// 100 floor tiles side by side, 300 bumps and ledges above them; 200 boxes and balls over them.
std::vector<Shape> StaticShapes() {
    std::vector<Shape> s;
    for (int i = 0; i < 100; ++i) s.push_back({-50.0f + static_cast<float>(i) + 0.5f, 0.0f, false, 1.0f, 1.0f});
    for (int i = 0; i < 300; ++i) {
        float x = -45.0f + static_cast<float>(i % 60) * 1.5f;
        float y = 1.5f + static_cast<float>(i / 60) * 3.0f + static_cast<float>(i % 3) * 0.2f;
        s.push_back({x, y, i % 4 == 0, i % 4 == 0 ? 0.5f : 0.8f, 0.3f});
    }
    return s;
}

std::vector<Shape> DynamicShapes() {
    std::vector<Shape> s;
    for (int i = 0; i < kDynamic; ++i) {
        float x = -40.0f + static_cast<float>(i % 40) * 2.0f + 0.3f;
        float y = 17.0f + static_cast<float>(i / 40) * 1.5f;
        s.push_back({x, y, i % 2 == 1, 0.6f, 0.6f});
    }
    return s;
}

// A hop that lands back in the pile within the 50 steps.
engine::Vec2 Kick(int i) { return {static_cast<float>(i % 5) - 2.0f, 3.0f + static_cast<float>(i % 3)}; }

// ---------------------------------------------------------------- through the engine

struct LayerWorld {
    std::unique_ptr<engine::Engine> engine;
    engine::Physics2D* physics = nullptr;
    std::vector<engine::Rigidbody2D*> bodies;

    LayerWorld() {
        engine::Log::SetConsoleEnabled(false);
        engine = std::make_unique<engine::Engine>();
        std::vector<std::string> errors;
        engine::LoadLayers(*engine, errors);
        physics = engine->AddSystem(std::make_unique<engine::Physics2D>(*engine));
        const int ground = engine->layers().IndexOf("Ground");
        for (const Shape& s : StaticShapes()) {
            // Built inactive so each collider enters the world once, with its final size.
            engine::GameObject* o = engine->CreateObject("Ground");
            o->SetActive(false);
            o->layer = ground;
            o->transform().localPosition = {s.x, s.y, 0.0f};
            if (s.circle)
                o->AddComponent<engine::CircleCollider2D>()->SetRadius(s.w * 0.5f);
            else
                o->AddComponent<engine::BoxCollider2D>()->SetSize({s.w, s.h});
            o->SetActive(true);
        }
        for (const Shape& s : DynamicShapes()) {
            engine::GameObject* o = engine->CreateObject("Crate");
            o->SetActive(false);
            o->transform().localPosition = {s.x, s.y, 0.0f};
            bodies.push_back(o->AddComponent<engine::Rigidbody2D>());
            if (s.circle)
                o->AddComponent<engine::CircleCollider2D>()->SetRadius(s.w * 0.5f);
            else
                o->AddComponent<engine::BoxCollider2D>()->SetSize({s.w, s.h});
            o->SetActive(true);
        }
    }
    void Step(int n) {
        if (n % 50 == 0)
            for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->SetVelocity(Kick(static_cast<int>(i)));
        physics->Simulate(kStep);
    }
};

// ---------------------------------------------------------------- Box2D alone

struct DirectWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> bodies;
    const engine::LayerTable* layers;

    explicit DirectWorld(const engine::LayerTable& table) : layers(&table) {
        const int ground = table.IndexOf("Ground");
        for (const Shape& s : StaticShapes()) {
            b2BodyDef def;
            def.position.Set(s.x, s.y);
            Fixture(world.CreateBody(&def), s, ground, 0.0f);
        }
        for (const Shape& s : DynamicShapes()) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(s.x, s.y);
            def.angularDamping = 0.05f;  // a Rigidbody2D's default angular drag
            b2Body* b = world.CreateBody(&def);
            Fixture(b, s, 0, 1.0f);
            // Mass 1 with the shape's own spread, as a Rigidbody2D of mass 1 has.
            b2MassData md;
            b->GetMassData(&md);
            md.I *= 1.0f / md.mass;
            md.mass = 1.0f;
            b->SetMassData(&md);
            bodies.push_back(b);
        }
    }
    void Fixture(b2Body* b, const Shape& s, int layer, float density) {
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef fd;
        if (s.circle) {
            circle.m_radius = s.w * 0.5f;
            fd.shape = &circle;
        } else {
            box.SetAsBox(s.w * 0.5f, s.h * 0.5f, b2Vec2(0.0f, 0.0f), 0.0f);
            fd.shape = &box;
        }
        fd.density = density;
        fd.friction = 0.4f;
        fd.filter.categoryBits = static_cast<uint16>(1u << layer);
        uint32_t mask = layers->CollisionMask(layer);
        fd.filter.maskBits = static_cast<uint16>(mask & 0xFFFFu);
        b->CreateFixture(&fd);
    }
    void Step(int n) {
        if (n % 50 == 0)
            for (size_t i = 0; i < bodies.size(); ++i) {
                engine::Vec2 v = Kick(static_cast<int>(i));
                bodies[i]->SetLinearVelocity(b2Vec2(v.x, v.y));
            }
        world.Step(kStep, 8, 3);
    }
};

void BM_StepThroughOurLayer(benchmark::State& state) {
    LayerWorld w;
    int n = 0;
    for (; n < kWarmUp; ++n) w.Step(n);
    for (auto _ : state) w.Step(n++);
    state.counters["bodies"] = static_cast<double>(w.physics->BodyCount());
    state.counters["colliders"] = static_cast<double>(w.physics->ColliderCount());
}

void BM_StepBox2DDirectly(benchmark::State& state) {
    engine::Engine e;
    std::vector<std::string> errors;
    engine::LoadLayers(e, errors);
    DirectWorld w(e.layers());
    int n = 0;
    for (; n < kWarmUp; ++n) w.Step(n);
    double contacts = 0.0;
    for (auto _ : state) {
        w.Step(n++);
        contacts += w.world.GetContactCount();
    }
    state.counters["contacts"] = contacts / static_cast<double>(state.iterations());
}

BENCHMARK(BM_StepThroughOurLayer)
    ->Iterations(kSteps)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBox2DDirectly)
    ->Iterations(kSteps)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- a real play world

constexpr int kPlayReset = 100;  // steps between two throws of the moving bodies back to their start

enum class GroundHold { StaticColliders = 0, KinematicMovedToObject = 1, KinematicVelocity = 2, StaticPiece = 3 };

struct Mover {
    engine::Rigidbody2D* body;
    engine::Vec3 position;
    float rotation;
    engine::Vec2 velocity;
    float angularVelocity;
};

// The physics skeleton of the running game's scene, in an engine of its own: objects keep their
// names, layers and places; only rigid bodies and colliders are copied.
struct PlayWorld {
    std::unique_ptr<engine::Engine> engine;
    engine::Physics2D* physics = nullptr;
    std::vector<engine::GameObject*> pieces;  // the scrolled ground pieces
    std::vector<Mover> movers;
    GroundHold hold;
    float speed = 10.0f;
    float minX = -30.0f;
    float ringWidth = 100.0f;

    PlayWorld(engine::Engine& game, GroundHold how) : hold(how) {
        engine = std::make_unique<engine::Engine>();
        std::vector<std::string> errors;
        engine::LoadLayers(*engine, errors);
        physics = engine->AddSystem(std::make_unique<engine::Physics2D>(*engine));
        for (const auto& root : game.roots()) {
            if (!root->activeSelf() || !HasPhysics(*root)) continue;
            engine::GameObject* copy = Copy(*root, nullptr);
            copy->SetActive(true);
        }
        if (engine::GameObject* center = game.Find("GroundCenter"))
            if (engine::GameObject* mine = FindCopy(*center)) {
                for (int i = 0; i < mine->childCount(); ++i) pieces.push_back(mine->GetChild(i));
            }
        float lo = 1e9f, hi = -1e9f;
        for (engine::GameObject* p : pieces) {
            lo = std::min(lo, p->transform().position().x);
            hi = std::max(hi, p->transform().position().x);
        }
        if (!pieces.empty()) ringWidth = hi - lo + 10.0f;
        minX = lo - 1.0f;
        for (engine::Rigidbody2D* rb : engine->FindObjectsOfType<engine::Rigidbody2D>()) {
            if (rb->bodyType() != engine::RigidbodyType2D::Dynamic) continue;
            engine::Transform& t = rb->transform();
            movers.push_back({rb, t.position(), t.rotation(), rb->velocity(), rb->angularVelocity()});
        }
        if (hold == GroundHold::KinematicVelocity)
            for (engine::GameObject* p : pieces)
                if (auto* rb = p->GetComponent<engine::Rigidbody2D>()) rb->SetVelocity({-speed, 0.0f});
    }

    static bool HasPhysics(engine::GameObject& o) {
        if (!o.activeSelf()) return false;
        if (o.GetComponent<engine::Collider2D>() || o.GetComponent<engine::Rigidbody2D>()) return true;
        for (int i = 0; i < o.childCount(); ++i)
            if (HasPhysics(*o.GetChild(i))) return true;
        return false;
    }

    std::vector<std::pair<const engine::GameObject*, engine::GameObject*>> copies;
    engine::GameObject* FindCopy(const engine::GameObject& source) const {
        for (const auto& [from, to] : copies)
            if (from == &source) return to;
        return nullptr;
    }

    engine::GameObject* Copy(engine::GameObject& from, engine::GameObject* parent) {
        engine::GameObject* o = engine->CreateObject(from.name, parent);
        copies.emplace_back(&from, o);
        if (!parent) o->SetActive(false);  // each collider enters the world once, complete
        o->layer = from.layer;
        o->tag = from.tag;
        o->transform().localPosition = from.transform().localPosition;
        o->transform().localRotation = from.transform().localRotation;
        o->transform().localScale = from.transform().localScale;
        const bool piece = from.parent() && from.parent()->name == "GroundCenter";
        if (piece && hold != GroundHold::StaticColliders) {
            auto* rb = o->AddComponent<engine::Rigidbody2D>();
            rb->SetBodyType(hold == GroundHold::StaticPiece ? engine::RigidbodyType2D::Static
                                                            : engine::RigidbodyType2D::Kinematic);
        }
        for (const auto& c : from.components()) {
            if (auto* rb = dynamic_cast<engine::Rigidbody2D*>(c.get())) {
                auto* mine =
                    static_cast<engine::Rigidbody2D*>(o->AddComponent(std::make_unique<engine::Rigidbody2D>(*rb)));
                mine->SetVelocity(rb->velocity());
                mine->SetAngularVelocity(rb->angularVelocity());
            } else if (auto* box = dynamic_cast<engine::BoxCollider2D*>(c.get())) {
                o->AddComponent(std::make_unique<engine::BoxCollider2D>(*box));
            } else if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(c.get())) {
                o->AddComponent(std::make_unique<engine::CircleCollider2D>(*circle));
            }
        }
        for (int i = 0; i < from.childCount(); ++i)
            if (HasPhysics(*from.GetChild(i))) Copy(*from.GetChild(i), o);
        return o;
    }

    void Step(int n) {
        if (n % kPlayReset == 0)
            for (const Mover& m : movers) {
                m.body->transform().SetPosition(m.position);
                m.body->transform().SetRotation(m.rotation);
                m.body->SetVelocity(m.velocity);
                m.body->SetAngularVelocity(m.angularVelocity);
            }
        const float dx = -speed * kStep;
        for (engine::GameObject* p : pieces) {
            engine::Transform& t = p->transform();
            if (hold != GroundHold::KinematicVelocity) t.Translate({dx, 0.0f, 0.0f});
            if (t.position().x < minX) t.Translate({ringWidth, 0.0f, 0.0f});
        }
        physics->Simulate(kStep);
    }
};

// The same world in a Box2D program of its own: every body and fixture of the play world's
// b2World made again in the same order, the pieces scrolled by moving their bodies.
struct DirectPlayWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    struct Piece {
        float x;
        std::vector<b2Body*> bodies;
    };
    std::vector<Piece> pieces;
    struct Moving {
        b2Body* body;
        b2Vec2 position;
        float angle;
        b2Vec2 velocity;
        float angularVelocity;
    };
    std::vector<Moving> movers;
    std::vector<std::pair<const engine::Rigidbody2D*, b2Body*>> twins;  // each rigid body's own
    GroundHold hold;
    float speed, minX, ringWidth;

    explicit DirectPlayWorld(PlayWorld& from)
        : hold(from.hold), speed(from.speed), minX(from.minX), ringWidth(from.ringWidth) {
        std::vector<b2Body*> order;
        for (b2Body* b = from.physics->world().b2().GetBodyList(); b; b = b->GetNext()) order.push_back(b);
        std::reverse(order.begin(), order.end());  // Box2D lists the newest first
        for (const engine::GameObject* p : from.pieces) pieces.push_back({p->transform().position().x, {}});
        for (b2Body* src : order) {
            b2BodyDef def;
            def.type = src->GetType();
            def.position = src->GetPosition();
            def.angle = src->GetAngle();
            def.linearVelocity = src->GetLinearVelocity();
            def.angularVelocity = src->GetAngularVelocity();
            def.linearDamping = src->GetLinearDamping();
            def.angularDamping = src->GetAngularDamping();
            def.gravityScale = src->GetGravityScale();
            def.fixedRotation = src->IsFixedRotation();
            def.bullet = src->IsBullet();
            b2Body* b = world.CreateBody(&def);
            std::vector<b2Fixture*> fixtures;
            for (b2Fixture* f = src->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
            std::reverse(fixtures.begin(), fixtures.end());
            for (b2Fixture* f : fixtures) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                b->CreateFixture(&fd);
            }
            if (def.type == b2_dynamicBody) {
                b2MassData md;
                src->GetMassData(&md);
                b->SetMassData(&md);
            }
            if (auto* rec = reinterpret_cast<engine::detail::BodyRecord*>(src->GetUserData().pointer))
                twins.emplace_back(rec->component, b);
            // Which piece it belongs to: the object of its first collider, or its own.
            const engine::GameObject* owner = nullptr;
            if (src->GetFixtureList()) {
                auto* rec =
                    reinterpret_cast<engine::detail::ColliderRecord*>(src->GetFixtureList()->GetUserData().pointer);
                owner = &rec->component->gameObject();
            } else if (auto* rec = reinterpret_cast<engine::detail::BodyRecord*>(src->GetUserData().pointer)) {
                owner = &rec->component->gameObject();
            }
            for (size_t i = 0; owner && i < from.pieces.size(); ++i)
                for (const engine::GameObject* o = owner; o; o = o->parent())
                    if (o == from.pieces[i]) pieces[i].bodies.push_back(b);
            if (def.type == b2_dynamicBody)
                movers.push_back({b, b->GetPosition(), b->GetAngle(), b->GetLinearVelocity(), b->GetAngularVelocity()});
        }
        if (hold == GroundHold::KinematicVelocity)
            for (Piece& p : pieces)
                for (b2Body* b : p.bodies) b->SetLinearVelocity(b2Vec2(-speed, 0.0f));
    }

    static void MoveBy(b2Body* b, float dx) {
        b->SetTransform(b->GetPosition() + b2Vec2(dx, 0.0f), b->GetAngle());
        b->SetAwake(true);
        // What rests on a moved static body must wake, or it would hang in the air.
        for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    }

    void Step(int n) {
        if (n % kPlayReset == 0)
            for (const Moving& m : movers) {
                m.body->SetTransform(m.position, m.angle);
                m.body->SetLinearVelocity(m.velocity);
                m.body->SetAngularVelocity(m.angularVelocity);
                m.body->SetAwake(true);
            }
        const float dx = -speed * kStep;
        for (Piece& p : pieces) {
            if (hold != GroundHold::KinematicVelocity) {
                p.x += dx;
                for (b2Body* b : p.bodies) MoveBy(b, dx);
            } else if (!p.bodies.empty()) {
                p.x = p.bodies.front()->GetPosition().x;
            }
            if (p.x < minX) {
                p.x += ringWidth;
                for (b2Body* b : p.bodies) MoveBy(b, ringWidth);
            }
        }
        world.Step(kStep, 8, 3);
    }
};

// The running game at the busiest stretch of level 3, a third into it; null when it does not load.
bench::Game* BusyGame() {
    static std::unique_ptr<bench::Game> game = [] {
        const int start = bench::BusiestWindowStart();
        if (start < 0) return std::unique_ptr<bench::Game>();
        auto g = std::make_unique<bench::Game>(true, true);
        bench::StartLevel(*g);
        g->engine->RunFrames(start + bench::kBusyWindow / 3);
        return g;
    }();
    return game.get();
}

void BM_PlayWorldStep(benchmark::State& state) {
    bench::Game* game = BusyGame();
    if (!game) {
        state.SkipWithError("the game scene does not load");
        return;
    }
    PlayWorld ours(*game->engine, static_cast<GroundHold>(state.range(0)));
    DirectPlayWorld direct(ours);
    int n = 0;
    for (; n < kWarmUp; ++n) {
        ours.Step(n);
        direct.Step(n);
    }
    double ourTime = 0.0, directTime = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ours.Step(n);
        auto t1 = std::chrono::steady_clock::now();
        direct.Step(n);
        auto t2 = std::chrono::steady_clock::now();
        ++n;
        double a = std::chrono::duration<double>(t1 - t0).count();
        ourTime += a;
        directTime += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    // How far the two worlds have drifted apart: the farthest moving body, world units.
    float drift = 0.0f;
    for (const auto& [rb, twin] : direct.twins) {
        if (rb->bodyType() != engine::RigidbodyType2D::Dynamic) continue;
        engine::Vec2 p = rb->position();
        b2Vec2 q = twin->GetPosition();
        drift = std::max(drift, std::hypot(p.x - q.x, p.y - q.y));
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["box2d_us"] = directTime / steps * 1e6;
    state.counters["ratio"] = directTime > 0.0 ? ourTime / directTime : 0.0;
    state.counters["bodies"] = ours.physics->world().b2().GetBodyCount();
    state.counters["colliders"] = ours.physics->ColliderCount();
    state.counters["moving"] = static_cast<double>(ours.movers.size());
    state.counters["drift"] = drift;
}
BENCHMARK(BM_PlayWorldStep)->DenseRange(0, 3)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Checks that both worlds really are the same simulation: after the same steps every body
// stands in the same place.
bool SameSimulation() {
    LayerWorld a;
    engine::Engine e;
    std::vector<std::string> errors;
    engine::LoadLayers(e, errors);
    DirectWorld b(e.layers());
    for (int n = 0; n < kWarmUp + 100; ++n) {
        a.Step(n);
        b.Step(n);
    }
    for (size_t i = 0; i < a.bodies.size(); ++i) {
        engine::Vec2 p = a.bodies[i]->position();
        b2Vec2 q = b.bodies[i]->GetPosition();
        if (p.x != q.x || p.y != q.y) return false;
    }
    return true;
}

// Keeps the medians so the ratio can be printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bool same = SameSimulation();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.medians.find("BM_StepThroughOurLayer");
    auto box2d = reporter.medians.find("BM_StepBox2DDirectly");
    if (ours != reporter.medians.end() && box2d != reporter.medians.end() && box2d->second > 0.0) {
        double ratio = ours->second / box2d->second;
        std::printf(
            "\nOne step, %d dynamic bodies and %d static colliders (median of 7 runs of %d steps):\n"
            "  through our layer  %8.1f us\n  Box2D directly     %8.1f us\n"
            "  ratio %.3f: our layer adds %.1f %% (target: under 20 %%); %u cores\n",
            kDynamic, kStatic, kSteps, ours->second, box2d->second, ratio, (ratio - 1.0) * 100.0,
            std::thread::hardware_concurrency());
    }
    std::printf("  both worlds simulate alike: %s\n", same ? "yes" : "NO (the comparison is not fair)");
    benchmark::Shutdown();
    return same ? 0 : 1;
}
