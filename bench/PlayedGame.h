#pragma once
// The whole game on the real content, headless at 1280×720, for the benchmarks of its screens:
// built from scenes/Game.json as the executable builds it, optionally self-driving (--autoplay,
// with --undead it drives on through every stage).
#include "flow/GameManager.h"
#include "game/Game.h"
#include "platform/App.h"
#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "vehicle/Autoplay.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bench_support {

inline void RegisterGameOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::Log::SetConsoleEnabled(false);
        auto setup = Regolith::MakeGameSetup();
        setup.registerGame(engine::ComponentRegistry::Global(), engine::OperationRegistry::Global());
    });
}

struct PlayedGame {
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> scene;
    engine::Renderer* renderer = nullptr;

    PlayedGame(bool autoplay, bool undead) {
        RegisterGameOnce();
        engine::EngineConfig config;
        config.autoplay = autoplay;
        config.undead = undead;
        config.seed = 7;
        engine = std::make_unique<engine::Engine>(config);
        std::vector<std::string> errors;
        engine::LoadLayers(*engine, errors);
        engine::CommandLineOptions options;
        options.headless = true;
        options.autoplay = autoplay;
        options.undead = undead;
        options.windowWidth = 1280;
        options.windowHeight = 720;
        engine::InstallPlatformSystems(*engine, options);
        std::string file = engine::JoinPath(engine->config().contentDir, "scenes/Game.json");
        auto text = engine::ReadFile(file);
        if (text) scene = engine::ObjectTemplate::Parse(*text, file, engine->Content(), errors);
        engine->settings().SetInt("GDPR", 0);  // the consent was given: the stage is not covered
        if (scene) engine->LoadScene(*scene);
        renderer = engine->GetSystem<engine::Renderer>();
    }
    bool ok() const { return scene && renderer && renderer->ok(); }

    Regolith::GameManager* flow() const { return Regolith::GameManager::Instance.get(); }

    /// Runs logic frames until DONE holds (true) or LIMIT frames have passed (false).
    bool RunUntil(const std::function<bool(Regolith::GameManager&)>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (auto* gm = flow(); gm && done(*gm)) return true;
            engine->Frame(engine::Engine::kHeadlessFrameTime);
        }
        return false;
    }

    /// The game stops playing itself where it is (a summary or the pause panel stays up).
    void StopAutoplay() {
        if (auto* a = engine->FindObjectOfType<Autoplay>()) a->SetEnabled(false);
    }

    /// From the menu into a game, past its count-down.
    void StartGame() {
        engine->RunFrames(120);
        engine->operations().Invoke(*engine, "GameManager.NewGame");
        engine->RunFrames(240);
    }

    /// Self-driving (and undead) from the start of a game to FRAMES into play of stage STAGE.
    bool PlayToStage(int stage, int frames) {
        StartGame();
        bool there = RunUntil(
            [&](Regolith::GameManager& gm) { return gm.stage == stage && gm.State() == Regolith::FlowState::Play; },
            40000);
        if (!there) return false;
        engine->RunFrames(frames);
        return flow()->stage == stage && flow()->State() == Regolith::FlowState::Play;
    }
};

}  // namespace bench_support
