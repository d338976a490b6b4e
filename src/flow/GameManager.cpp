#include "flow/GameManager.h"

#include "ads/AdsManager.h"
#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Analytics.h"
#include "progress/CashManager.h"
#include "progress/GPGSIds.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "progress/ProgressStore.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"
#include "vehicle/VehicleManager.h"
#include "world/GroundAnimator.h"
#include "world/Map.h"
#include "world/MapManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace Regolith {

namespace {

constexpr int kStartLives = 3;
constexpr int kFirstExtraLifeThreshold = 10000;
constexpr float kCountDown = 3.0f;   // seconds of game time before the ground starts
constexpr float kButtonLock = 2.0f;  // seconds after a death or a stage end

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// The maker's developer page is a setting supplied with the build, beside the service identifiers.
std::string ReadDeveloperPage(const std::string& file) {
    auto text = engine::ReadFile(file);
    if (!text) return {};
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("developerPage")) return {};
    if (!j["developerPage"].is_string()) {
        engine::Log::Errorf("{}: developerPage: expected an address", file);
        return {};
    }
    return j["developerPage"].get<std::string>();
}

}  // namespace

GameManager::GameManager(const GameManager& other) : engine::Component(other), GameFlow(other), ground(other.ground) {}

GameManager::~GameManager() = default;

GroundAnimator* GameManager::Ground() const { return ground.get(); }

void GameManager::Reflect(engine::FieldVisitor& v) { engine::Field(v, "ground", ground); }

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
    engine().Provide<Regolith::GameManager>(this);
    engine().Provide<Regolith::GameFlow>(this);
    adsManager = engine().FindObjectOfType<AdsManager>();
    if (AdsManager* ads = adsManager.get()) {
        ads->bonusVideoCompletedEvent.Subscribe(this, &GameManager::OnBonusVideoCompleted);
        ads->extraLifeVideoCompletedEvent.Subscribe(this, &GameManager::OnExtraLifeVideoCompleted);
    }
    if (GroundAnimator* g = Ground()) {
        g->endLevelEvent.Subscribe(this, &GameManager::OnStageEnd);
        g->endStageEvent.Subscribe(this, &GameManager::OnStageEnd);
    } else {
        engine::Log::Errorf("GameManager on {}: no ground scroller is set (field ground)", gameObject().name);
    }
    developerPage_ = ReadDeveloperPage(engine::JoinPath(engine().config().contentDir, GPGSIds::kFile));
    engine().status().AddProvider(
        [this](nlohmann::ordered_json& line) {
            line["state"] = StateName();
            line["level"] = gameLevel;
            line["stage"] = stage;
            line["score"] = score;
            line["lives"] = lives;
        },
        this);
}

void GameManager::Start() {
    lastScoreChange = 0;
    pause = false;
    buttonsActive = true;
}

void GameManager::OnDestroy() {
    engine().Withdraw<Regolith::GameManager>(this);
    engine().Withdraw<Regolith::GameFlow>(this);
}

void GameManager::Update() {
    const engine::Input& in = input();
    const bool escape = in.GetKeyDown(engine::Key::Escape);
    if (inMainMenu && escape) {
        Quit();
    } else if ((inMenu && !inMainMenu && escape) || (gameOver && escape)) {
        Menu();
    } else if ((!pause && !gameOver && escape) || in.GetButtonDown("Pause")) {
        Pause();
    } else if (gameOver && !pause && buttonsActive && (in.GetButtonDown("Jump") || in.GetButtonDown("Fire1"))) {
        // Not while paused: the restart would play under the open pause panel.
        if (lives >= 1)
            RestartLastStage();
        else
            Menu();
    } else if (pause && escape) {
        GameContinue();
    }
}

// ---------------------------------------------------------------- helpers

Player* GameManager::VehiclePlayer() const {
    if (engine::GameObject* o = player.get())
        if (Player* p = o->GetComponent<Player>()) return p;
    return engine().FindObjectOfType<Player>();
}

PlayerController* GameManager::VehicleController() const {
    if (engine::GameObject* o = player.get())
        if (PlayerController* c = o->GetComponent<PlayerController>()) return c;
    return engine().FindObjectOfType<PlayerController>();
}

void GameManager::SpawnVehicle(bool selfDriving) {
    if (engine::GameObject* old = player.get()) engine().Destroy(old);
    player.reset();
    if (!engine().Get<VehicleManager>()) {
        engine::Log::Error("GameManager: no VehicleManager in the scene; no vehicle is spawned");
        return;
    }
    const Vehicle& v = engine().Get<VehicleManager>()->GetVehicleToPlay();
    const engine::TemplateRef& t = selfDriving ? v.aiPrefab : v.playerPrefab;
    engine::GameObject* spawned = engine().Spawn(t, engine::Vec3{kVehicleStartX, 0.0f, 0.0f}, 0.0f);
    if (!spawned)
        engine::Log::Errorf("GameManager: the vehicle \"{}\" has no {} template (\"{}\")", v.vehicleName,
                            selfDriving ? "self-driving" : "player", t.name);
    player = spawned;
}

void GameManager::SetTimeScale(float scale) { time().timeScale = scale; }

const char* GameManager::StateName(FlowState state) {
    switch (state) {
        case FlowState::Starting:
        case FlowState::MainMenu:
            return "menu";
        case FlowState::MenuScreen:
            return "settings";
        case FlowState::Countdown:
            return "countdown";
        case FlowState::Play:
            return "play";
        case FlowState::Summary:
            return "summary";
        case FlowState::Dead:
            return "dead";
        case FlowState::GameOver:
            return "gameover";
        case FlowState::Paused:
            return "paused";
    }
    return "menu";
}

std::string GameManager::StateName() const { return StateName(state_); }

void GameManager::Transition(FlowState next) {
    if (next == FlowState::Paused) {
        if (state_ != FlowState::Paused) resumeState_ = state_;
    } else {
        resumeState_ = next;
    }
    state_ = next;
    if (next == FlowState::MainMenu || next == FlowState::Countdown) attractVehicleDead_ = false;
    const FlowState below = ResumeState();
    pause = state_ == FlowState::Paused;
    inMenu = below == FlowState::MainMenu || below == FlowState::MenuScreen;
    inMainMenu = below == FlowState::MainMenu;
    gameOver = below == FlowState::Dead || below == FlowState::GameOver || (inMenu && attractVehicleDead_);
    // The attract stage behind the menus is a backdrop: it may run slower while nobody plays.
    engine().app().SetWorldIsBackdrop(inMenu);
}

void GameManager::LeavePause() {
    if (state_ == FlowState::Paused) GameContinue();
}

// ---------------------------------------------------------------- transitions

void GameManager::Menu() {
    // Escape during a paused game over comes here: leave the pause first, as ExitToMenu does,
    // or the menu's attract stage would stay frozen with the status stuck at "paused".
    LeavePause();
    SetTimeScale(1.0f);
    extraLife = true;
    DeleteEnemies();
    SpawnVehicle(true);
    gameLevel = 0;
    score = 0;
    extraLifeCounter = 1;
    extraLifeThreshold = kFirstExtraLifeThreshold;
    if (engine().Get<MapManager>()) menuEvent.Raise(engine().Get<MapManager>()->GetMapToPlay());
    if (Player* p = VehiclePlayer()) {
        p->deathEvent.Subscribe(this, &GameManager::OnPlayerDeath);
        p->active = true;
    }
    stage = 0;
    lives = kStartLives;
    PlayMusic();
    StartGame();
    Transition(FlowState::MainMenu);
}

void GameManager::Settings(int mode) {
    settingsEvent.Raise(mode);
    if (ResumeState() == FlowState::MainMenu) {
        // A menu screen covers the pause panel: the attract stage behind it runs on.
        LeavePause();
        Transition(FlowState::MenuScreen);
    }
}

void GameManager::NewGame() {
    // A game started from the pause panel leaves the pause (the panel closes).
    LeavePause();
    Transition(FlowState::Countdown);
    DeleteEnemies();
    SetTimeScale(1.0f);
    extraLife = true;
    SpawnVehicle(false);
    gameLevel = engine().Get<MapManager>() ? engine().Get<MapManager>()->GetMapToPlay().levelToPlay : 0;
    score = 0;
    extraLifeCounter = 1;
    extraLifeThreshold = kFirstExtraLifeThreshold;
    if (engine().Get<MapManager>()) newGameEvent.Raise(engine().Get<MapManager>()->GetMapToPlay());
    if (Player* p = VehiclePlayer()) {
        p->deathEvent.Subscribe(this, &GameManager::OnPlayerDeath);
        p->active = true;
    }
    stage = 1;
    lives = kStartLives;
    StopMusic();
    if (GroundAnimator* g = Ground()) g->started = false;  // the course is built but does not move
    StartCoroutine(WaitToStartAGame(kCountDown));
}

engine::Routine GameManager::WaitToStartAGame(float time) {
    co_await engine::WaitForSeconds{time};
    StartGame();
}

void GameManager::StartGame() {
    if (state_ == FlowState::Countdown) Transition(FlowState::Play);
    if (GroundAnimator* g = Ground()) g->started = true;
    if (PlayerController* c = VehicleController()) c->StartEngine();
    PlayMusic();
}

void GameManager::StopGame() {
    if (GroundAnimator* g = Ground()) g->started = false;
    if (PlayerController* c = VehicleController()) c->StopEngine();
    StopMusic();
}

void GameManager::NewStage() {
    LeavePause();
    Transition(FlowState::Play);
    DeleteEnemies();
    SetTimeScale(1.0f);
    stage = stage + 1;
    if (stage == 6) {
        stage = 1;
        if (gameLevel < kLastGameLevel) {
            gameLevel = gameLevel + 1;
            if (engine().Get<MapManager>()) engine().Get<MapManager>()->EnableMapLevel(gameLevel);
        } else {
            // Level 5 has no level above it in the progress store: the game goes on at level 5.
            engine::Log::Infof("Level {} completed again: the game goes on at level {}", gameLevel, gameLevel);
        }
    }
    if (PlayerController* c = VehicleController()) c->NewStage();
    newStageEvent.Raise(gameLevel, stage);
    if (Player* p = VehiclePlayer()) p->active = true;
    if (engine::GameObject* o = player.get()) o->transform().SetPosition(engine::Vec3{kVehicleStartX, 0.0f, 0.0f});
    PlayMusic();
    if (GroundAnimator* g = Ground()) g->started = true;
    if (PlayerController* c = VehicleController()) c->StartEngine();
}

void GameManager::NextLevel() {
    stage = 1;
    if (gameLevel < kLastGameLevel) gameLevel = gameLevel + 1;
}

void GameManager::RestartLastStage() {
    // A restart (the extra-life video, a bound control) never plays under the pause panel.
    LeavePause();
    DeleteEnemies();
    SetTimeScale(1.0f);
    SpawnVehicle(false);
    if (Player* p = VehiclePlayer()) p->deathEvent.Subscribe(this, &GameManager::OnPlayerDeath);
    Transition(FlowState::Play);
    if (PlayerController* c = VehicleController()) c->NewStage();
    newStageEvent.Raise(gameLevel, stage);
    PlayMusic();
    if (GroundAnimator* g = Ground()) g->started = true;
    if (PlayerController* c = VehicleController()) c->StartEngine();
}

void GameManager::RestartGame() {
    GameContinue();
    NewGame();
}

void GameManager::Pause() {
    Transition(FlowState::Paused);
    SetTimeScale(0.0f);
    pauseEvent.Raise();
}

void GameManager::GameContinue() {
    Transition(ResumeState());
    SetTimeScale(1.0f);
    gameContinueEvent.Raise();
}

void GameManager::ExitToMenu() {
    GameContinue();
    Menu();
}

void GameManager::OnStageEnd() {
    stageBonus = 0;  // the summary that follows credits this stage's bonus
    StopMusic();
    DeleteEnemies();
    if (stage == 5) {
        // A level is complete.
        const int mapIndex = engine().Get<MapManager>() ? engine().Get<MapManager>()->mapToPlayIndex : 0;
        if (GameData* store = engine().Get<GameData>()) {
            store->SetLevelCompleted(mapIndex, gameLevel, true);
            store->Changed(ProgressStore::Now);
        }
        if (engine().Get<MapManager>())
            PlayGamesScript::AchievementUnlockedByName(engine(),
                                                       engine().Get<MapManager>()->GetMapToPlay().achievementName);
    }
    Transition(FlowState::Summary);
    StartCoroutine(DeactivateButtonsForTime(kButtonLock));
    if (Player* p = VehiclePlayer()) p->active = false;  // nothing can kill it during the summary
    if (PlayerController* c = VehicleController()) c->StopEngine();
}

void GameManager::OnPlayerDeath() {
    StartCoroutine(DeactivateButtonsForTime(kButtonLock));
    Player* p = VehiclePlayer();
    if (p) p->deathEvent.Unsubscribe(this, &GameManager::OnPlayerDeath);
    lives = lives - 1;
    if (inMenu) {
        // The attract vehicle died: the menu stays up, with the keys of a death.
        attractVehicleDead_ = true;
        Transition(state_);
    } else {
        Transition(lives > 0 ? FlowState::Dead : FlowState::GameOver);
    }
    if (lives <= 0) {
        gameOverEvent.Raise(extraLife);
        if (!(p && p->undead)) {
            if (engine().Get<CashManager>()) engine().Get<CashManager>()->ConvertScoreToCash(score);
            if (engine().Get<MapManager>())
                PlayGamesScript::AddScoreToLeaderboard(
                    engine(),
                    engine().Get<MapManager>()->GetMapLeaderboardId(engine().Get<MapManager>()->mapToPlayIndex), score);
            if (engine().Get<VehicleManager>())
                PlayGamesScript::AddScoreToLeaderboard(
                    engine(), engine().Get<VehicleManager>()->GetVehicleLeaderboardId(), score);
            engine::Log::Info("Analytics GameOver");
            engine::AnalyticsOf(engine()).GameOver(time().frameCount);
        }
    }
    StopMusic();
    DeleteEnemies();
    if (ProgressStore* store = engine().Get<ProgressStore>()) store->Changed(ProgressStore::Now);
}

void GameManager::OnBonusVideoCompleted() {
    engine::Log::Info("OnBonusVideoCompleted stage=" + std::to_string(stage));
    // The reward comes a frame or two after the video: a player who left the summary meanwhile
    // gets no stage started under another screen.
    if (ResumeState() != FlowState::Summary) {
        engine::Log::Warningf("The bonus video's reward came in state {}, not at a stage end: nothing is granted",
                              StateName(ResumeState()));
        return;
    }
    // The video doubles the summary's credit: it is scored once more, as points earned in play
    // are, so it counts toward the extra lives, the records, the coins and the leaderboards.
    const int bonus = std::exchange(stageBonus, 0);
    if (bonus != 0) ScoreChanged(bonus);
    NewStage();
}

void GameManager::OnExtraLifeVideoCompleted() {
    engine::Log::Info("OnExtraLifeVideoCompleted");
    // As above: after a return to the menu (Escape, or jump, in the frames between the video's
    // end and its reward) no stage restarts over the menu.
    if (ResumeState() != FlowState::GameOver || !extraLife) {
        engine::Log::Warningf(
            "The extra-life video's reward came in state {}, not at a game over that offers it: "
            "nothing is granted",
            StateName(ResumeState()));
        return;
    }
    // A life and nothing else: the score stays as it was at the game over.
    extraLife = false;
    lives = lives + 1;
    RestartLastStage();
}

bool GameManager::CreditStageBonus(int value) {
    if (!ScoreChanged(value)) return false;
    stageBonus = value;
    return true;
}

bool GameManager::ScoreChanged(int value) {
    if (inMenu) return false;  // the attract mode earns no points
    lastScoreChange = value;
    score = ClampToInt(static_cast<long long>(score) + value);
    // Thresholds 10000, 30000, 60000, 100000, …: 10000 × n(n+1)/2 for the n-th. The sums are made
    // in 64 bits and stop at the top of the range, so a score near it cannot loop forever.
    while (score > extraLifeThreshold) {
        extraLifeThreshold = ClampToInt(static_cast<long long>(extraLifeThreshold) + 10000LL * (extraLifeCounter + 1));
        extraLifeCounter = extraLifeCounter + 1;
        lives = lives + 1;
    }
    if (GameData* store = engine().Get<GameData>()) {
        if (engine().Get<MapManager>()) {
            const int mapIndex = engine().Get<MapManager>()->GetMapToPlay().index;
            if (store->GetLevelData(mapIndex, gameLevel).highScore < score)
                store->SetLevelHighScore(mapIndex, gameLevel, score);
        }
        if (engine().Get<VehicleManager>()) {
            const int vehicleIndex = engine().Get<VehicleManager>()->vehicleToPlayIndex;
            if (store->GetVehicleData(vehicleIndex).highScore < score) store->SetVehicleHighScore(vehicleIndex, score);
        }
    }
    scoreChangedEvent.Raise(value);
    return true;
}

void GameManager::PlayMusic() {
    AudioManager* audio = engine().Get<AudioManager>();
    if (!audio) return;
    if (stage % 2 == 1) {
        audio->Stop("Theme2");
        audio->Play("Theme1");
    } else {
        audio->Stop("Theme1");
        audio->Play("Theme2");
    }
}

void GameManager::StopMusic() {
    AudioManager* audio = engine().Get<AudioManager>();
    if (!audio) return;
    audio->Stop("Theme1");
    audio->Stop("Theme2");
}

void GameManager::DeleteEnemies() {
    engine::GameObject& self = gameObject();
    for (int i = 0; i < self.childCount(); ++i) engine().Destroy(self.GetChild(i));
}

engine::Routine GameManager::DeactivateButtonsForTime(float time) {
    buttonsActive = false;
    co_await engine::WaitForSeconds{time};
    buttonsActive = true;
}

void GameManager::ResetPlayerPrefs() { engine().settings().DeleteAll(); }

void GameManager::ShowGooglePlay() {
    if (developerPage_.empty()) {
        engine::Log::Warningf("GameManager.ShowGooglePlay: no developerPage address in {}", GPGSIds::kFile);
        return;
    }
    engine().app().OpenURL(developerPage_);
}

void GameManager::Quit() { engine().app().Quit(); }

}  // namespace Regolith
