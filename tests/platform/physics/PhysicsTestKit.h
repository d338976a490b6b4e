#pragma once
// A headless engine with the physics system, small test kinds that write down contacts and move
// things, and a helper that spawns an object tree from JSON.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerTable.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace physics_tests {

/// Writes every contact hook as "label:Enter:Other", "label:Exit:Other" or "label:Hit:Other"
/// (Other is the other collider's object name), and can act inside the hook.
class TestContactProbe : public engine::Component {
public:
    std::string label = "probe";
    struct Hit {
        engine::Vec2 point, normal, relativeVelocity;
        std::string other;
        bool otherHasBody = false;
        engine::Vec2 ownPositionSeen;  ///< this object's transform position during the hook
    };
    std::vector<Hit> hits;

    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    /// Runs inside every hook, after it is written down.
    static std::function<void(TestContactProbe&, const std::string& kind, engine::Collider2D& other)>& Action() {
        static std::function<void(TestContactProbe&, const std::string&, engine::Collider2D&)> action;
        return action;
    }
    static int Count(const std::string& line) {
        int n = 0;
        for (const auto& l : Log()) n += l == line ? 1 : 0;
        return n;
    }

    void OnTriggerEnter2D(engine::Collider2D& other) override { Note("Enter", other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("Exit", other); }
    void OnCollisionEnter2D(engine::Collision2D& c) override {
        hits.push_back({c.point, c.normal, c.relativeVelocity, c.gameObject->name, c.rigidbody != nullptr,
                        transform().position().xy()});
        Note("Hit", *c.collider);
    }
    void Reflect(engine::FieldVisitor& v) override { engine::Field(v, "label", label); }

private:
    void Note(const std::string& kind, engine::Collider2D& other) {
        Log().push_back(label + ":" + kind + ":" + other.gameObject().name);
        if (auto& a = Action()) a(*this, kind, other);
    }
};

/// Moves its object by `step` (world units) in every fixed step, as the ground scroller does.
class TestMover : public engine::Component {
public:
    engine::Vec2 step;
    void FixedUpdate() override { transform().Translate(engine::Vec3(step.x, step.y, 0.0f)); }
    void Reflect(engine::FieldVisitor& v) override { engine::Field(v, "step", step); }
};

/// Runs a function in each of its fixed steps (forces applied from FixedUpdate).
class TestFixedAction : public engine::Component {
public:
    std::function<void(TestFixedAction&)> action;
    void FixedUpdate() override {
        if (action) action(*this);
    }
};

/// Holds a layer mask read from content.
class TestLayerMask : public engine::Component {
public:
    engine::LayerMask mask;
    void Reflect(engine::FieldVisitor& v) override { engine::Field(v, "mask", mask); }
};

inline void RegisterPhysicsTestKinds() {
    static std::once_flag once;
    std::call_once(once, [] {
        testing_support::EnsureGameRegistered();
        auto& c = engine::ComponentRegistry::Global();
        c.Add<TestContactProbe>("TestContactProbe");
        c.Add<TestMover>("TestMover");
        c.Add<TestFixedAction>("TestFixedAction");
        c.Add<TestLayerMask>("TestLayerMask");
    });
}

/// A full headless engine (the platform systems installed) and the game's layers.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsTestKinds();
        TestContactProbe::Log().clear();
        TestContactProbe::Action() = nullptr;
        engine = testing_support::MakeEngine();
        physics = engine::Physics2D::In(*engine);
        ASSERT_NE(physics, nullptr);
    }
    void TearDown() override {
        TestContactProbe::Action() = nullptr;
        engine.reset();
        TestContactProbe::Log().clear();
    }

    /// Spawns the object tree ROOT (a template's "root" object in JSON).
    engine::GameObject* Spawn(const std::string& root) {
        auto t = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": )" + root + "}");
        if (!t) return nullptr;
        templates_.push_back(t);
        return engine->Spawn(t.get());
    }
    /// Runs N frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(engine->time().fixedDeltaTime);
    }
    int Layer(const char* name) const { return engine->layers().IndexOf(name); }
    engine::LayerMask Mask(std::initializer_list<const char*> names) const { return engine->layers().Mask(names); }

    std::unique_ptr<engine::Engine> engine;
    engine::Physics2D* physics = nullptr;

private:
    std::vector<std::shared_ptr<engine::ObjectTemplate>> templates_;
};

}  // namespace physics_tests
