#pragma once
// Test component kinds for the engine tests, a journal of the hooks they see, and a helper that
// runs the game's executable. The kinds are registered in the global registry under names no
// game kind uses ("TestCounter", "TestFields", ...).
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Operations.h"
#include "platform/core/System.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform_tests {

/// Every hook seen by the test kinds, as "label.Hook", in call order.
struct Journal {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    /// Runs on every hook of every TestCounter (after it is written down): tests give counters
    /// behaviour (destroy, spawn, start a routine) at a chosen hook.
    static std::function<void(class TestCounter&, std::string_view)>& Action() {
        static std::function<void(TestCounter&, std::string_view)> action;
        return action;
    }
    static void Reset() {
        Lines().clear();
        Action() = nullptr;
    }
    static void Add(std::string line) { Lines().push_back(std::move(line)); }
    static int Count(std::string_view line) {
        return static_cast<int>(std::count(Lines().begin(), Lines().end(), line));
    }
    /// Index of the first line equal to LINE, -1 when none.
    static int First(std::string_view line) {
        auto it = std::find(Lines().begin(), Lines().end(), line);
        return it == Lines().end() ? -1 : static_cast<int>(it - Lines().begin());
    }
    /// Index of the last line equal to LINE, -1 when none.
    static int Last(std::string_view line) {
        auto it = std::find(Lines().rbegin(), Lines().rend(), line);
        return it == Lines().rend() ? -1 : static_cast<int>(Lines().rend() - it - 1);
    }
    /// The lines whose hook part (after the dot) is HOOK.
    static std::vector<std::string> WithHook(std::string_view hook) {
        std::vector<std::string> out;
        for (const auto& l : Lines()) {
            auto dot = l.find('.');
            if (dot != std::string::npos && std::string_view(l).substr(dot + 1) == hook) out.push_back(l);
        }
        return out;
    }
};

/// Counts and writes down every hook; can point at a peer object and run timed routines.
class TestCounter : public engine::Component {
public:
    std::string label = "c";
    engine::ObjectLink peer;
    int awakes = 0, enables = 0, starts = 0, fixedUpdates = 0, updates = 0, disables = 0, destroys = 0;
    std::string peerInAwake;  ///< the peer's name as seen in Awake ("-" for none)
    int ticks = 0;            ///< routine progress

    void Awake() override {
        ++awakes;
        peerInAwake = peer ? peer.get()->name : "-";
        Note("Awake");
    }
    void OnEnable() override {
        ++enables;
        Note("OnEnable");
    }
    void Start() override {
        ++starts;
        Note("Start");
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        Note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override {
        ++disables;
        Note("OnDisable");
    }
    void OnDestroy() override {
        ++destroys;
        Note("OnDestroy");
    }

    void Reflect(engine::FieldVisitor& v) override {
        engine::Field(v, "label", label);
        engine::Field(v, "peer", peer);
    }

    /// Waits SECONDS of game time, then writes "label.Waited" and notes the game time.
    engine::Routine WaitThenNote(float seconds) {
        Journal::Add(label + ".WaitBegin");
        co_await engine::WaitForSeconds{seconds};
        resumedAt = time().time;
        resumedFrame = time().frameCount;
        Journal::Add(label + ".Waited");
    }
    /// Waits real (unscaled) seconds.
    engine::Routine WaitRealThenNote(float seconds) {
        co_await engine::WaitForSecondsRealtime{seconds};
        resumedAt = time().realtime;
        Journal::Add(label + ".WaitedReal");
    }
    /// Counts one tick a frame, N times, writing "label.Routine" each time.
    engine::Routine TickEveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            ++ticks;
            Journal::Add(label + ".Routine");
            co_await engine::NextFrame{};
        }
        Journal::Add(label + ".RoutineDone");
    }
    double resumedAt = -1.0;
    long long resumedFrame = -1;

private:
    void Note(const char* hook) {
        Journal::Add(label + "." + hook);
        if (auto& a = Journal::Action()) a(*this, hook);
    }
};

/// A component with one field of each kind the loader reads.
class TestFields : public engine::Component {
public:
    int count = 1;
    float speed = 2.5f;
    bool flag = false;
    std::string text = "default";
    engine::Vec2 offset{0.0f, 0.0f};
    engine::Vec3 place{0.0f, 0.0f, 0.0f};
    engine::Color tint;
    engine::TemplateRef prefab;
    engine::Binding onClick;
    engine::ComponentLink<TestCounter> counter;
    std::vector<int> steps;

    void Reflect(engine::FieldVisitor& v) override {
        engine::Field(v, "count", count);
        engine::Field(v, "speed", speed);
        engine::Field(v, "flag", flag);
        engine::Field(v, "text", text);
        engine::Field(v, "offset", offset);
        engine::Field(v, "place", place);
        engine::Field(v, "tint", tint);
        engine::Field(v, "prefab", prefab);
        engine::Field(v, "onClick", onClick);
        engine::Field(v, "counter", counter);
        engine::Field(v, "steps", steps);
    }
};

/// A run-long manager: a second copy destroys its own object in Awake.
class TestSingleton : public engine::Component {
public:
    static engine::Ref<TestSingleton>& Instance() {
        static engine::Ref<TestSingleton> instance;
        return instance;
    }
    void Awake() override {
        if (Instance() && Instance().get() != this) {
            Journal::Add("Singleton.Duplicate");
            engine().Destroy(&gameObject());
            return;
        }
        Instance() = this;
        Journal::Add("Singleton.Awake");
    }
    void Start() override { Journal::Add("Singleton.Start"); }
    void Update() override { Journal::Add("Singleton.Update"); }
};

/// Targets of bound operations.
class TestOps : public engine::Component {
public:
    std::vector<std::string> calls;
    void Reset() { calls.push_back("Reset"); }
    void Set(int value) { calls.push_back("Set " + std::to_string(value)); }
    void Mix(int i, float f, std::string s, bool b) {
        calls.push_back("Mix " + std::to_string(i) + " " + std::to_string(f) + " " + s + " " + (b ? "true" : "false"));
    }
};

/// A component that only counts Update calls (the benchmark's and the frame tests' load).
class TestEventListener : public engine::Component {
public:
    int heard = 0;
    void OnHeard(int n) {
        heard += n;
        Journal::Add(gameObject().name + ".Heard");
    }
};

/// Writes down the system hooks of the frame loop.
class RecordingSystem final : public engine::System {
public:
    void BeginFrame() override { Journal::Add("System.BeginFrame"); }
    void FixedStep() override { Journal::Add("System.FixedStep"); }
    void LateUpdate() override { Journal::Add("System.LateUpdate"); }
    void Render() override { Journal::Add("System.Render"); }
    void OnObjectDestroyed(engine::GameObject& o) override { Journal::Add(o.name + ".Freed"); }
};

/// Registers the test kinds and operations in the global registries (once per process).
inline void RegisterTestKinds() {
    static std::once_flag once;
    std::call_once(once, [] {
        testing_support::EnsureGameRegistered();
        auto& c = engine::ComponentRegistry::Global();
        c.Add<TestCounter>("TestCounter");
        c.Add<TestFields>("TestFields");
        c.Add<TestSingleton>("TestSingleton");
        c.Add<TestOps>("TestOps");
        c.Add<TestEventListener>("TestEventListener");
        auto& ops = engine::OperationRegistry::Global();
        ops.Bind<TestOps>("TestOps.Reset", &TestOps::Reset);
        ops.Bind<TestOps>("TestOps.Set", &TestOps::Set);
        ops.Bind<TestOps>("TestOps.Mix", &TestOps::Mix);
    });
}

/// A headless engine with the test kinds registered and no platform systems; the journal is
/// emptied. Tests that need a content folder of their own build an Engine directly.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestKinds();
        Journal::Reset();
        TestSingleton::Instance().reset();
        testing_support::TestEngineOptions o;
        o.systems = false;
        engine = testing_support::MakeEngine(o);
    }
    void TearDown() override {
        Journal::Action() = nullptr;
        engine.reset();
        Journal::Reset();
    }
    std::shared_ptr<engine::ObjectTemplate> Template(const std::string& json, const std::string& file = "test.json") {
        return testing_support::MakeTemplate(*engine, json, file);
    }
    template <class T>
    static T* Get(engine::GameObject* o) {
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::unique_ptr<engine::Engine> engine;
};

/// What a run of the executable printed and how it ended.
struct ProcessResult {
    int status = -1;  ///< exit status; 128 + signal when killed
    std::string out;
    std::string err;
};

/// Runs the game's executable with ARGS and extra environment variables ENV, waiting for it.
/// SDL's video and audio drivers are "dummy" unless ENV names them; an empty value unsets one.
ProcessResult RunRegolith(const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& env = {});

/// The lines of TEXT without the line ends.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace platform_tests
