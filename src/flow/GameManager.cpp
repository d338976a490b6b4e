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

// Saturates instead of wrapping, provided the caller makes its sum in 64 bits: 2147483000 + 1000
// comes back as 2147483647.
int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// The maker's developer page is a setting supplied with the build, beside the service identifiers.
std::string ReadDeveloperPage(const std::string& file) {
    auto text = engine::ReadFile(file);
    if (!text) return {};
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object, so the next test returns an empty page for it without logging.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("developerPage")) return {};
    if (!j["developerPage"].is_string()) {
        engine::Log::Errorf("{}: developerPage: expected an address", file);
        return {};
    }
    return j["developerPage"].get<std::string>();
}

}  // namespace

GameManager::GameManager(const GameManager& other) : engine::Component(other), GameManagerDef(other) {}

GameManager::~GameManager() = default;

GroundAnimator* GameManager::Ground() const { return ground.get(); }

void GameManager::Reflect(engine::FieldVisitor& v) { engine::Field(v, "ground", ground); }

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
    engine().Provide<Regolith::GameManager>(this);
    adsManager = engine().FindObjectOfType<AdsManager>();
    if (AdsManager* ads = adsManager.get()) {
        ads->bonusVideoCompletedEvent.Subscribe(this, &GameManager::OnBonusVideoCompleted);
        ads->extraLifeVideoCompletedEvent.Subscribe(this, &GameManager::OnExtraLifeVideoCompleted);
    }
    if (GroundAnimator* g = Ground()) {
        g->readyEvent.Subscribe(this, &GameManager::OnGroundReady);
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
    buttonsActive = true;
}

void GameManager::OnDestroy() { engine().Withdraw<Regolith::GameManager>(this); }

void GameManager::Update() {
    // Read against where the flow is going: a death in this frame's physics steps already counts.
    const FlowState target = flow_.Target();
    const FlowState below = flow_.TargetBelow();
    const bool paused = target == FlowState::Paused;
    const bool inMainMenu = below == FlowState::MainMenu;
    const bool inMenu = inMainMenu || below == FlowState::MenuScreen;
    const bool afterDeath = below == FlowState::Dead || below == FlowState::GameOver;
    const engine::Input& in = input();
    const bool escape = in.GetKeyDown(engine::Key::Escape);
    if (inMainMenu && escape) {
        Quit();
    } else if ((inMenu && !inMainMenu && escape) || (afterDeath && escape)) {
        Menu();
    } else if ((!paused && !afterDeath && escape) || in.GetButtonDown("Pause")) {
        Pause();
    } else if (afterDeath && !paused && buttonsActive && (in.GetButtonDown("Jump") || in.GetButtonDown("Fire1"))) {
        // Not while paused: the restart would play under the open pause panel.
        if (lives >= 1)
            RestartLastStage();
        else
            Menu();
    } else if (paused && escape) {
        GameContinue();
    }
}

// ---------------------------------------------------------------- helpers

Player* GameManager::VehiclePlayer() const {
    // The vehicle's own component is preferred because a search of the scene might find another
    // one. The search can also come back empty, so callers test for null.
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

void GameManager::TakeVehicle(Player& p) {
    p.deathEvent.Subscribe(this, &GameManager::OnPlayerDeath);
    p.explosionParent = &gameObject();
}

void GameManager::SetTimeScale(float scale) { time().timeScale = scale; }

bool GameManager::InMenu() const {
    return flow_.Below() == FlowState::MainMenu || flow_.Below() == FlowState::MenuScreen;
}

void GameManager::OnGroundReady() { Menu(); }

// ---------------------------------------------------------------- the moves

void GameManager::Move(FlowState to, int screen) {
    if (flow_.Request(to, screen)) ScheduleMoves();
}

void GameManager::MoveBack() {
    if (flow_.Resume()) ScheduleMoves();
}

void GameManager::ScheduleMoves() {
    if (movesScheduled_) return;
    movesScheduled_ = true;
    // Made once the frame's hooks have all run: each hook of a frame sees the same state.
    engine().AfterHooks([self = engine::Ref<GameManager>(this)] {
        if (GameManager* gm = self.get()) gm->MakeMoves();
    });
}

void GameManager::MakeMoves() {
    flow_.Apply(*this);  // with the moves the actions ask for
    movesScheduled_ = false;
    // The attract stage behind the menus is a backdrop: it may run slower while nobody plays.
    engine().app().SetWorldIsBackdrop(InMenu());
}

void GameManager::Menu() { Move(FlowState::MainMenu); }

void GameManager::Settings(int mode) {
    const FlowState below = flow_.TargetBelow();
    if (below != FlowState::MainMenu && below != FlowState::MenuScreen) {
        engine::Log::Warningf("GameManager.Settings({}): the menu is not up (state {}); no screen opens", mode,
                              FlowStateName(flow_.Target()));
        return;
    }
    // A menu screen covers the pause panel: the attract stage behind it runs on.
    Move(FlowState::MenuScreen, mode);
}

void GameManager::NewGame() {
    if (!flow_.Allows(FlowState::Countdown)) {
        engine::Log::Warning("GameManager.NewGame: no game starts before the main menu has come up");
        return;
    }
    // A game started from the pause panel leaves the pause (the panel closes).
    Move(FlowState::Countdown);
}

engine::Routine GameManager::WaitToStartAGame(float time) {
    const int countdown = countdown_;
    co_await engine::WaitForSeconds{time};
    if (countdown == countdown_ && flow_.Target() == FlowState::Countdown) Move(FlowState::Play);
}

void GameManager::StartGame() {
    if (GroundAnimator* g = Ground()) g->started = true;
    if (PlayerController* c = VehicleController()) c->StartEngine();
    PlayMusic();
}

// Halts the ground, the engine and the music but leaves the flow state, the counters and the
// vehicle as they are.
void GameManager::StopGame() {
    if (GroundAnimator* g = Ground()) g->started = false;
    if (PlayerController* c = VehicleController()) c->StopEngine();
    StopMusic();
}

void GameManager::NewStage() {
    // The summary's continue; in play (a script skipping a stage) the next stage begins at once.
    const FlowState below = flow_.TargetBelow();
    if (below != FlowState::Summary && below != FlowState::Play) {
        engine::Log::Warningf("GameManager.NewStage: no stage has ended (state {}); nothing starts",
                              FlowStateName(flow_.Target()));
        return;
    }
    Move(FlowState::Play);
}

// Changes the two counters without a transition, an event or opening the level in the progress
// store.
void GameManager::NextLevel() {
    stage = 1;
    if (gameLevel < kLastGameLevel) gameLevel = gameLevel + 1;
}

void GameManager::RestartLastStage() {
    const FlowState below = flow_.TargetBelow();
    if (below != FlowState::Dead && below != FlowState::GameOver) {
        engine::Log::Warningf("GameManager.RestartLastStage: the vehicle has not died (state {}); nothing restarts",
                              FlowStateName(flow_.Target()));
        return;
    }
    // A restart (the extra-life video, a bound control) never plays under the pause panel.
    Move(FlowState::Play);
}

void GameManager::RestartGame() { NewGame(); }

void GameManager::Pause() {
    // A second press of the pause button keeps the pause as it is.
    if (flow_.Allows(FlowState::Paused)) Move(FlowState::Paused);
}

void GameManager::GameContinue() {
    if (flow_.Target() == FlowState::Paused) MoveBack();
}

void GameManager::ExitToMenu() { Menu(); }

void GameManager::Leave(FlowState state, FlowState /*next*/) {
    switch (state) {
        case FlowState::Paused:
            SetTimeScale(1.0f);
            if (GroundAnimator* g = Ground()) g->OnGameContinue();
            gameContinueEvent.Raise();
            break;
        case FlowState::Countdown:
            ++countdown_;  // its routine no longer starts the game
            break;
        default:
            break;
    }
}

void GameManager::Enter(FlowState state, FlowState previous, int screen) {
    switch (state) {
        case FlowState::MainMenu:
            EnterMenu();
            break;
        case FlowState::MenuScreen:
            settingsEvent.Raise(screen);
            break;
        case FlowState::Countdown:
            EnterNewGame();
            break;
        case FlowState::Play:
            if (previous == FlowState::Countdown)
                StartGame();
            else if (previous == FlowState::Summary || previous == FlowState::Play)
                EnterNextStage();
            else
                EnterRestartedStage();
            break;
        case FlowState::Paused:
            SetTimeScale(0.0f);
            if (GroundAnimator* g = Ground()) g->OnPause();
            pauseEvent.Raise();
            break;
        case FlowState::Starting:
        case FlowState::Summary:
        case FlowState::Dead:
        case FlowState::GameOver:
            // The stage end and the death did their work when they happened.
            break;
    }
}

void GameManager::EnterMenu() {
    SetTimeScale(1.0f);
    extraLife = true;
    DeleteEnemies();
    SpawnVehicle(true);
    gameLevel = 0;
    score = 0;
    extraLifeCounter = 1;
    extraLifeThreshold = kFirstExtraLifeThreshold;
    if (MapManager* maps = engine().Get<MapManager>()) {
        Map& map = maps->GetMapToPlay();
        if (GroundAnimator* g = Ground()) g->OnMenu(map);
        menuEvent.Raise(map);
    }
    if (Player* p = VehiclePlayer()) {
        TakeVehicle(*p);
        p->active = true;
    }
    stage = 0;
    lives = kStartLives;
    PlayMusic();
    StartGame();
}

void GameManager::EnterNewGame() {
    DeleteEnemies();
    SetTimeScale(1.0f);
    extraLife = true;
    SpawnVehicle(false);
    gameLevel = engine().Get<MapManager>() ? engine().Get<MapManager>()->GetMapToPlay().levelToPlay : 0;
    score = 0;
    extraLifeCounter = 1;
    extraLifeThreshold = kFirstExtraLifeThreshold;
    if (MapManager* maps = engine().Get<MapManager>()) {
        Map& map = maps->GetMapToPlay();
        if (GroundAnimator* g = Ground()) g->OnNewGame(map);
        newGameEvent.Raise(map);
    }
    if (Player* p = VehiclePlayer()) {
        TakeVehicle(*p);
        p->active = true;
    }
    stage = 1;
    lives = kStartLives;
    StopMusic();
    if (GroundAnimator* g = Ground()) g->started = false;  // the course is built but does not move
    StartCoroutine(WaitToStartAGame(kCountDown));
}

void GameManager::EnterNextStage() {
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
    if (GroundAnimator* g = Ground()) g->OnNewStage(gameLevel, stage);
    newStageEvent.Raise(gameLevel, stage);
    if (Player* p = VehiclePlayer()) p->active = true;
    if (engine::GameObject* o = player.get()) o->transform().SetPosition(engine::Vec3{kVehicleStartX, 0.0f, 0.0f});
    PlayMusic();
    if (GroundAnimator* g = Ground()) g->started = true;
    if (PlayerController* c = VehicleController()) c->StartEngine();
}

void GameManager::EnterRestartedStage() {
    DeleteEnemies();
    SetTimeScale(1.0f);
    SpawnVehicle(false);
    if (Player* p = VehiclePlayer()) TakeVehicle(*p);
    if (PlayerController* c = VehicleController()) c->NewStage();
    if (GroundAnimator* g = Ground()) g->OnNewStage(gameLevel, stage);
    newStageEvent.Raise(gameLevel, stage);
    PlayMusic();
    if (GroundAnimator* g = Ground()) g->started = true;
    if (PlayerController* c = VehicleController()) c->StartEngine();
}

// ---------------------------------------------------------------- what happens in play

void GameManager::OnStageEnd() {
    // The ground ends stages only in play; an end reported elsewhere (the flow is on its way to
    // the menu or a new game) completes nothing.
    if (!flow_.Allows(FlowState::Summary)) {
        engine::Log::Warningf("GameManager: the ground ended a stage in state {}; no summary follows",
                              FlowStateName(flow_.Target()));
        return;
    }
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
    Move(FlowState::Summary);
    StartCoroutine(DeactivateButtonsForTime(kButtonLock));
    if (Player* p = VehiclePlayer()) p->active = false;  // nothing can kill it during the summary
    if (PlayerController* c = VehicleController()) c->StopEngine();
}

void GameManager::OnPlayerDeath() {
    StartCoroutine(DeactivateButtonsForTime(kButtonLock));
    Player* p = VehiclePlayer();
    if (p) p->deathEvent.Unsubscribe(this, &GameManager::OnPlayerDeath);
    lives = lives - 1;
    // The attract vehicle's death leaves the menu up; a vehicle dies only while it drives (in the
    // count-down too), and elsewhere (killed outright in a summary) its death moves nothing.
    const FlowState below = flow_.TargetBelow();
    const FlowState next = lives > 0 ? FlowState::Dead : FlowState::GameOver;
    if (below != FlowState::MainMenu && below != FlowState::MenuScreen) {
        if (flow_.Allows(next))
            Move(next);
        else
            engine::Log::Warningf("GameManager: the vehicle died in state {}; the flow stays there",
                                  FlowStateName(flow_.Target()));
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
    if (flow_.TargetBelow() != FlowState::Summary) {
        engine::Log::Warningf("The bonus video's reward came in state {}, not at a stage end: nothing is granted",
                              FlowStateName(flow_.TargetBelow()));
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
    if (flow_.TargetBelow() != FlowState::GameOver || !extraLife) {
        engine::Log::Warningf(
            "The extra-life video's reward came in state {}, not at a game over that offers it: "
            "nothing is granted",
            FlowStateName(flow_.TargetBelow()));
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
    if (InMenu()) return false;  // the attract mode earns no points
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
    // Counting upwards relies on Destroy leaving the child list unchanged during the loop. If
    // children left the list at once, the next one would move into the freed index and be skipped.
    for (int i = 0; i < self.childCount(); ++i) engine().Destroy(self.GetChild(i));
}

engine::Routine GameManager::DeactivateButtonsForTime(float time) {
    buttonsActive = false;
    // The same game-time wait as the count-down, so the lock does not run out while the game is
    // paused.
    co_await engine::WaitForSeconds{time};
    buttonsActive = true;
}

// Empties the whole settings store, including the volume levels that AudioManager keeps there; the
// score, lives and stage of the running game are not touched.
void GameManager::ResetPlayerPrefs() { engine().settings().DeleteAll(); }

void GameManager::ShowGooglePlay() {
    // Empty when the services file is absent or malformed, or when its entry is missing or not a
    // string.
    if (developerPage_.empty()) {
        engine::Log::Warningf("GameManager.ShowGooglePlay: no developerPage address in {}", GPGSIds::kFile);
        return;
    }
    engine().app().OpenURL(developerPage_);
}

void GameManager::Quit() { engine().app().Quit(); }

}  // namespace Regolith
