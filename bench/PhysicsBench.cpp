// One physics step with 200 dynamic bodies and 400 static colliders: through the engine's
// physics layer (transform sync, pose write-back, contact queue and delivery) and the same world
// stepped by Box2D directly, in the same run. The two worlds are built in the same order from
// the same shapes, so Box2D simulates them identically; the difference is our layer's cost.
// Every 50 steps the bodies are thrown up again so the pile keeps moving and colliding.
#include "platform/App.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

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
