// Drawing costs with SDL's software renderer at 1280×720: a busy frame of 500 sprites and 50
// labels, the same with one label whose text changes every frame, that label alone, and what a
// sprite turning every frame costs.
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/CommandLine.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// A stage-like scene: far background, hills and ground across the view, then wheels, dust,
// attackers, shots and effects (500 sprites in all; 40 face left, 8 turn a little every frame as
// the vehicle and rolling boulders do), and a HUD of 50 labels.
struct BusyScene {
    std::unique_ptr<engine::Engine> engine;
    engine::Renderer* renderer = nullptr;
    engine::TextLabel* ticker = nullptr;
    std::vector<engine::Transform*> turning;
    float angle = 0.0f;

    // Turns the turning sprites by one more degree (a new angle each frame).
    void Turn() {
        angle += 1.0f;
        for (auto* t : turning) t->localRotation = angle;
    }

    BusyScene() {
        engine::Log::SetConsoleEnabled(false);
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{});
        engine::CommandLineOptions options;
        options.headless = true;
        options.windowWidth = 1280;
        options.windowHeight = 720;
        engine::InstallPlatformSystems(*engine, options);
        renderer = engine->GetSystem<engine::Renderer>();
        engine->CreateObject("Camera")->AddComponent<engine::Camera>();

        auto add = [&](const char* sprite, Vec2 at, int layer) {
            engine::GameObject* o = engine->CreateObject(sprite);
            o->transform().localPosition = at;
            auto* s = o->AddComponent<engine::SpriteRenderer>();
            s->sprite = engine::SpriteRef(sprite);
            s->sortingLayer = layer;
            return s;
        };
        int count = 0;
        for (int i = 0; i < 3; ++i, ++count) add("farbackground/far_mountains_0.svg", {-12.8f + 12.8f * i, 0.5f}, 0);
        for (int i = 0; i < 5; ++i, ++count) add("background/hills_1.svg", {-12.4f + 6.2f * i, -1.0f}, 1);
        for (int i = 0; i < 3; ++i, ++count) add("ground/ground_flat.svg", {-10.0f + 10.0f * i, -4.0f}, 2);
        const char* small[] = {
            "vehicle/wheel_1.svg",           "shots/shot_horizontal.svg", "enemies/virus_0.svg",  "vehicle/dust_2.svg",
            "effects/explosion_small_1.svg", "enemies/ufo.svg",           "shots/enemy_shot.svg", "enemies/mine.svg"};
        for (int i = 0; count < 500; ++i, ++count) {
            float x = -10.0f + static_cast<float>((i * 37) % 200) / 10.0f;
            float y = -2.0f + static_cast<float>((i * 53) % 60) / 10.0f;
            auto* sprite = add(small[i % 8], {x, y}, 3);
            if (i % 12 == 5) sprite->flipX = true;
            if (i % 60 == 7) turning.push_back(&sprite->transform());
        }

        engine::GameObject* canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        for (int i = 0; i < 50; ++i) {
            engine::GameObject* o = engine->CreateObject("Label " + std::to_string(i), canvas);
            auto* r = o->AddComponent<engine::RectTransform>();
            r->anchorMin = r->anchorMax = {0, 1};
            r->pivot = {0, 1};
            r->anchoredPosition = {20.0f + 380.0f * (i % 5), -20.0f - 100.0f * (i / 5)};
            r->sizeDelta = {360, 90};
            auto* label = o->AddComponent<engine::TextLabel>();
            label->text = i % 2 ? "Score 012345" : "Zażółć — Съешь";
            label->fontSize = 40;
            if (i == 0) ticker = label;
        }
        engine->RunFrames(1);
        renderer->DrawFrame();  // pictures and text made once
    }
};

void BM_DrawBusyFrame(benchmark::State& state) {
    BusyScene scene;
    for (auto _ : state) {
        scene.Turn();
        scene.renderer->DrawFrame();
    }
    state.counters["sprites"] = scene.renderer->stats().sprites;
    state.counters["turning"] = static_cast<double>(scene.turning.size());
    state.counters["labels"] = scene.renderer->stats().labels;
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMillisecond);

void BM_DrawBusyFrameWithAChangingLabel(benchmark::State& state) {
    BusyScene scene;
    int n = 0;
    for (auto _ : state) {
        scene.Turn();
        scene.ticker->text = "Score " + std::to_string(100000 + n++);
        scene.renderer->DrawFrame();
    }
    state.counters["rebuilds/frame"] = scene.renderer->stats().textRebuilds;
}
BENCHMARK(BM_DrawBusyFrameWithAChangingLabel)->Unit(benchmark::kMillisecond);

// The label's own cost: a new picture of "Score NNNNNN" at 40 reference pixels, drawn.
void BM_ChangingLabelAlone(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine e{engine::EngineConfig{}};
    engine::CommandLineOptions options;
    options.headless = true;
    engine::InstallPlatformSystems(e, options);
    auto* renderer = e.GetSystem<engine::Renderer>();
    engine::GameObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* o = e.CreateObject("Score", canvas);
    o->AddComponent<engine::RectTransform>()->sizeDelta = {400, 90};
    auto* label = o->AddComponent<engine::TextLabel>();
    label->fontSize = 40;
    e.RunFrames(1);
    int n = 0;
    for (auto _ : state) {
        label->text = "Score " + std::to_string(100000 + n++);
        renderer->DrawFrame();
    }
}
BENCHMARK(BM_ChangingLabelAlone)->Unit(benchmark::kMicrosecond);

// One buggy body (216 × 101 pixels) drawn upright, and turned by a new angle every frame.
void BM_TurningSprite(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine e{engine::EngineConfig{}};
    engine::CommandLineOptions options;
    options.headless = true;
    engine::InstallPlatformSystems(e, options);
    auto* renderer = e.GetSystem<engine::Renderer>();
    e.CreateObject("Camera")->AddComponent<engine::Camera>();
    engine::GameObject* o = e.CreateObject("Buggy");
    o->AddComponent<engine::SpriteRenderer>()->sprite = engine::SpriteRef("vehicle/buggy_body_1.svg");
    e.RunFrames(1);
    renderer->DrawFrame();
    bool turning = state.range(0) != 0;
    for (auto _ : state) {
        if (turning) o->transform().localRotation += 0.7f;
        renderer->DrawFrame();
    }
}
BENCHMARK(BM_TurningSprite)->ArgName("turning")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// An empty frame: clearing the picture and the sky.
void BM_DrawEmptyFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine e{engine::EngineConfig{}};
    engine::CommandLineOptions options;
    options.headless = true;
    engine::InstallPlatformSystems(e, options);
    auto* renderer = e.GetSystem<engine::Renderer>();
    e.CreateObject("Camera")->AddComponent<engine::Camera>();
    e.RunFrames(1);
    for (auto _ : state) renderer->DrawFrame();
}
BENCHMARK(BM_DrawEmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
