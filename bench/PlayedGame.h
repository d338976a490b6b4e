#pragma once
// The whole game on the real content, headless at 1280×720, for the benchmarks of its screens:
// built from scenes/Game.json as the executable builds it, optionally self-driving (--autoplay,
// with --undead it drives on through every stage).
#include "PlayScene.h"
#include "flow/Autoplay.h"
#include "flow/GameManager.h"
#include "game/Game.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/io/CommandLine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/render/Renderer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bench_support {

// The game scene of PlayScene.h with its renderer at hand.
struct PlayedGame : bench::Game {
    engine::Renderer* renderer = nullptr;

    PlayedGame(bool autoplay, bool undead, const std::string& cacheDir = "") : bench::Game(autoplay, undead, cacheDir) {
        renderer = engine->GetSystem<engine::Renderer>();
    }
    bool ok() const { return bench::Game::ok() && renderer && renderer->ok(); }

    Regolith::GameManager* flow() const { return engine->Get<Regolith::GameManager>(); }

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
