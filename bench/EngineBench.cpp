// The engine core's costs: per-frame hooks at 10,000 objects, spawning a 5-object template,
// raising an event with 10 subscribers, and typed lookups: the scene searched for the last of
// 1,000 components (by its own kind and by a base kind) and an object of 8 components asked for
// its last one by a base kind.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/io/Log.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

long long g_hookCalls = 0;

// A component with the cheapest real per-frame work: the cost measured is the engine's.
class BenchTicker : public engine::Component {
public:
    float distance = 0.0f;
    void Update() override {
        distance += time().deltaTime;
        ++g_hookCalls;
    }
    void FixedUpdate() override { ++g_hookCalls; }
};

// A part of a spawned template, with a few fields and a link to another part.
class BenchPart : public engine::Component {
public:
    int hitPoints = 3;
    float speed = 1.5f;
    std::string label = "part";
    engine::ObjectLink next;
    void Reflect(engine::FieldVisitor& v) override {
        engine::Field(v, "hitPoints", hitPoints);
        engine::Field(v, "speed", speed);
        engine::Field(v, "label", label);
        engine::Field(v, "next", next);
    }
};

class BenchListener : public engine::Component {
public:
    int heard = 0;
    void OnHeard(int n) { heard += n; }
};

void RegisterBenchKinds() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& r = engine::ComponentRegistry::Global();
        r.Add<BenchTicker>("BenchTicker");
        r.Add<BenchPart>("BenchPart");
        r.Add<BenchListener>("BenchListener");
        engine::Log::SetConsoleEnabled(false);
    });
}

engine::EngineConfig Config() {
    engine::EngineConfig c;
    c.headless = true;
    return c;
}

// One frame of 10,000 objects with one ticking component each. Frames of 1/60 s run a fixed step
// in five frames of six, so both hooks are counted; the figure is the time per hook call.
void BM_FrameHooks10000Objects(benchmark::State& state) {
    RegisterBenchKinds();
    engine::Engine e(Config());
    for (int i = 0; i < 10000; ++i) e.CreateObject("Ticker")->AddComponent<BenchTicker>();
    e.RunFrames(2);  // everything started
    g_hookCalls = 0;
    for (auto _ : state) e.Frame(engine::Engine::kHeadlessFrameTime);
    state.counters["hook_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(g_hookCalls) / static_cast<double>(state.iterations()));
    state.counters["time_per_hook"] =
        benchmark::Counter(static_cast<double>(g_hookCalls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameHooks10000Objects)->Unit(benchmark::kMicrosecond);

// The same with only per-frame hooks (a paused game: no fixed steps).
void BM_UpdateHooks10000ObjectsPaused(benchmark::State& state) {
    RegisterBenchKinds();
    engine::Engine e(Config());
    for (int i = 0; i < 10000; ++i) e.CreateObject("Ticker")->AddComponent<BenchTicker>();
    e.RunFrames(2);
    e.time().timeScale = 0.0f;
    g_hookCalls = 0;
    for (auto _ : state) e.Frame(engine::Engine::kHeadlessFrameTime);
    state.counters["time_per_hook"] =
        benchmark::Counter(static_cast<double>(g_hookCalls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateHooks10000ObjectsPaused)->Unit(benchmark::kMicrosecond);

// A scene where most components have no per-frame hook (colliders, renderers, records): 10,000
// of them beside 100 tickers. Only the tickers are walked, so the frame costs about what 100
// tickers cost.
class BenchQuiet : public engine::Component {
public:
    int value = 0;
};

void BM_Frame10000QuietAnd100Ticking(benchmark::State& state) {
    RegisterBenchKinds();
    engine::Engine e(Config());
    for (int i = 0; i < 10000; ++i) e.CreateObject("Quiet")->AddComponent<BenchQuiet>();
    for (int i = 0; i < 100; ++i) e.CreateObject("Ticker")->AddComponent<BenchTicker>();
    e.RunFrames(2);
    for (auto _ : state) e.Frame(engine::Engine::kHeadlessFrameTime);
}
BENCHMARK(BM_Frame10000QuietAnd100Ticking)->Unit(benchmark::kMicrosecond);

const char* kFivePartTemplate = R"({"version": 1, "root": {"name": "Walker",
  "components": [{"type": "BenchPart", "label": "body", "next": "Leg1"}],
  "children": [
    {"name": "Leg1", "position": [-1, -1], "components": [{"type": "BenchPart", "label": "leg", "next": "Leg2"}]},
    {"name": "Leg2", "position": [1, -1], "components": [{"type": "BenchPart", "label": "leg", "next": "."}]},
    {"name": "Head", "position": [0, 1], "components": [{"type": "BenchPart", "label": "head"}],
     "children": [{"name": "Gun", "position": [0.5, 0], "components": [{"type": "BenchPart", "label": "gun", "next": "Head"}]}]}
  ]}})";

// Spawning one copy of a 5-object template (5 components, 4 object links), hooks included.
void BM_Spawn5ObjectTemplate(benchmark::State& state) {
    RegisterBenchKinds();
    engine::Engine e(Config());
    std::vector<std::string> errors;
    auto t = engine::ObjectTemplate::Parse(kFivePartTemplate, "Walker.json", e.Content(), errors);
    if (!t) {
        state.SkipWithError("the template does not parse");
        return;
    }
    int live = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.Spawn(t.get(), engine::Vec3{1, 2}, 0.0f));
        if (++live == 1000) {
            state.PauseTiming();
            e.Clear();
            live = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Spawn5ObjectTemplate)->Unit(benchmark::kMicrosecond);

// Raising an event with 10 subscribed components.
void BM_RaiseEvent10Subscribers(benchmark::State& state) {
    RegisterBenchKinds();
    engine::Engine e(Config());
    engine::Event<int> event;
    std::vector<BenchListener*> listeners;
    for (int i = 0; i < 10; ++i) {
        auto* l = e.CreateObject("Listener")->AddComponent<BenchListener>();
        event.Subscribe(l, &BenchListener::OnHeard);
        listeners.push_back(l);
    }
    int n = 0;
    for (auto _ : state) event.Raise(++n & 1);
    benchmark::DoNotOptimize(listeners[0]->heard);
}
BENCHMARK(BM_RaiseEvent10Subscribers);

// Kinds for the lookups: the wanted one comes last, behind many of other kinds.
class BenchWanted : public engine::Component {};
class BenchWantedLeaf final : public BenchWanted {};

// The scene: 999 components of three other kinds, then the wanted one. Argument 0: asked for by
// its own kind; 1: by its base kind.
void BM_FindObjectOfTypeAmong1000(benchmark::State& state) {
    RegisterBenchKinds();
    engine::Engine e(Config());
    for (int i = 0; i < 333; ++i) {
        engine::GameObject* o = e.CreateObject("Filler");
        o->AddComponent<BenchPart>();
        o->AddComponent<BenchListener>();
        o->AddComponent<BenchTicker>();
    }
    BenchWantedLeaf* wanted = e.CreateObject("Wanted")->AddComponent<BenchWantedLeaf>();
    const bool byBase = state.range(0) == 1;
    for (auto _ : state) {
        engine::Component* found = byBase ? static_cast<engine::Component*>(e.FindObjectOfType<BenchWanted>())
                                          : e.FindObjectOfType<BenchWantedLeaf>();
        if (found != wanted) state.SkipWithError("the wanted component is not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindObjectOfTypeAmong1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GetComponentByBaseKindOf8(benchmark::State& state) {
    RegisterBenchKinds();
    engine::Engine e(Config());
    engine::GameObject* o = e.CreateObject("Vehicle");
    for (int i = 0; i < 7; ++i) o->AddComponent<BenchPart>();
    o->AddComponent<BenchWantedLeaf>();
    for (auto _ : state) benchmark::DoNotOptimize(o->GetComponent<BenchWanted>());
}
BENCHMARK(BM_GetComponentByBaseKindOf8);

}  // namespace

BENCHMARK_MAIN();
