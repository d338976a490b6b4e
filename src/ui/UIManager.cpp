/*
 * Drives the game's display from events: panels, scores, lives, clock, bars, count-down and fonts.
 * Start subscribes to the game flow, the ground and the localization table, and AttachToVehicle
 * adds the vehicle's events from the handlers that call it. Handlers switch the main panels
 * through ShowScreen and write labels through small helpers that skip unset links. Update writes
 * the clock and the lives while updateTime is true, measuring from stageStartTime, so handlers
 * that start a stretch of play set both and those that end one clear the flag. The score is a
 * running sum that ShowGameScore replaces with the game flow's own total.
 */
#include "ui/UIManager.h"

#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "progress/GameData.h"
#include "ui/StagePanel.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleManager.h"
#include "world/GroundAnimator.h"
#include "world/Map.h"
#include "world/MapManager.h"
#include "world/StageData.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Must match the name reported by the localization table exactly, as the font switch compares the
// two strings.
constexpr const char* kArabic = "Arabic";
constexpr const char* kEnglish = "English";

// A negative state leaves the panel as it is, zero hides it and a positive one shows it.
void Show(const engine::ObjectLink& panel, int state) {
    if (state < 0) return;
    if (engine::GameObject* o = panel.get()) o->SetActive(state != 0);
}

template <typename Text>  // std::string or engine::ShapedText
void SetText(const engine::ComponentLink<engine::TextLabel>& label, Text text) {
    if (engine::TextLabel* l = label.get()) l->SetText(std::move(text));
}

void SetAlpha(const engine::ComponentLink<engine::TextLabel>& label, float alpha) {
    if (engine::TextLabel* l = label.get()) l->alpha = alpha;
}

// Bars grow to the right from their left edge: only the width changes.
void SetWidth(const engine::ComponentLink<engine::UIImage>& image, float width) {
    engine::UIImage* i = image.get();
    if (!i) return;
    if (auto* rect = i->gameObject().GetComponent<engine::RectTransform>()) rect->SetSize({width, rect->size().y});
}

void PlaySound(engine::Engine& engine, const char* name) {
    if (AudioManager* audio = engine.Get<AudioManager>()) audio->Play(name);
}

// The level line and the count-down's word are shaped in every language (a line without Arabic
// letters comes back as it is), keeping the diacritics and the Western digits.
engine::ShapedText ShapeText(const std::string& text) { return engine::ArabicShaper::Shape(text, true, false); }

}  // namespace

// The position of each key is the level number that LevelLine takes, so 0 is the beginner text and
// 4 the expert text; reordering the keys would mislabel the levels.
UIManager::UIManager()
    : difficultyStrings{"Maps.Difficulty.Beginner", "Maps.Difficulty.Easy", "Maps.Difficulty.Normal",
                        "Maps.Difficulty.Hard", "Maps.Difficulty.Expert"} {}

void UIManager::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "controlPanel", controlPanel);
    engine::Field(v, "menuPanel", menuPanel);
    engine::Field(v, "settingsPanel", settingsPanel);
    engine::Field(v, "gamePanel", gamePanel);
    engine::Field(v, "gameOverPanel", gameOverPanel);
    engine::Field(v, "gameOverExtraLifePanel", gameOverExtraLifePanel);
    engine::Field(v, "pausePanel", pausePanel);
    engine::Field(v, "stagePanel", stagePanel);
    engine::Field(v, "playerScore", playerScore);
    engine::Field(v, "recordScore", recordScore);
    engine::Field(v, "time", time);
    engine::Field(v, "distanceIndicator", distanceIndicator);
    engine::Field(v, "gunTemperatureIndicator", gunTemperatureIndicator);
    engine::Field(v, "vehicleIcon", vehicleIcon);
    engine::Field(v, "lifeIcon", lifeIcon);
    engine::Field(v, "lives", lives);
    engine::Field(v, "menuSettingsText", menuSettingsText);
    engine::Field(v, "menuMapText", menuMapText);
    engine::Field(v, "menuVehiclesText", menuVehiclesText);
    engine::Field(v, "menuPlayText", menuPlayText);
    engine::Field(v, "countDownText", countDownText);
    engine::Field(v, "pressKeyText", pressKeyText);
    engine::Field(v, "levelInfo", levelInfo);
    engine::Field(v, "extraLife", extraLife);
    engine::Field(v, "fontAssetEuropean", fontAssetEuropean);
    engine::Field(v, "fontAssetArabic", fontAssetArabic);
}

// ---------------------------------------------------------------- lifecycle

void UIManager::Start() {
    // Runs first so that a gap in the scene is logged before anything is written; the display
    // carries on without the missing parts.
    ReportMissingReferences();
    Show(controlPanel, 0);
    Show(gameOverPanel, 0);
    Show(gameOverExtraLifePanel, 0);

    gameManager = engine().Get<Regolith::GameManager>();
    if (Regolith::GameManager* gm = gameManager.get()) {
        gm->menuEvent.Subscribe(this, &UIManager::OnMenu);
        gm->settingsEvent.Subscribe(this, &UIManager::OnSettings);
        gm->newGameEvent.Subscribe(this, &UIManager::OnNewGame);
        gm->newStageEvent.Subscribe(this, &UIManager::OnNewStage);
        gm->scoreChangedEvent.Subscribe(this, &UIManager::OnScoreChanged);
        gm->gameOverEvent.Subscribe(this, &UIManager::OnGameOver);
        gm->pauseEvent.Subscribe(this, &UIManager::OnPause);
        gm->gameContinueEvent.Subscribe(this, &UIManager::OnGameContinue);
    } else {
        engine::Log::Error("UIManager: no GameManager in the scene; the display follows no game");
    }
    groundAnimator = engine().FindObjectOfType<GroundAnimator>();
    if (GroundAnimator* g = groundAnimator.get()) {
        g->distanceChangedEvent.Subscribe(this, &UIManager::OnDistanceChanged);
        g->endStageEvent.Subscribe(this, &UIManager::OnStageEnd);
        g->endLevelEvent.Subscribe(this, &UIManager::OnLevelEnd);
    } else {
        engine::Log::Error("UIManager: no GroundAnimator in the scene; no distance and no stage summary");
    }

    Show(menuPanel, 1);
    Show(pausePanel, 0);
    Show(gamePanel, 0);
    Show(stagePanel, 0);

    // Both stay at zero if either the map manager or the game data is absent, and the labels then
    // start from 0.
    score = 0;
    highScore = 0;
    // The record of the level browsed in the map menu (the map's difficulty), not levelToPlay.
    if (engine().Get<MapManager>() && engine().Get<GameData>()) {
        const Map& m = engine().Get<MapManager>()->GetMapToPlay();
        highScore = engine().Get<GameData>()->GetLevelData(m.index, m.difficulty).highScore;
    }
    updateTime = true;
    WriteScores();

    Localization::Table(engine()).languageChangedEvent.Subscribe(this, &UIManager::OnLanguageChange);
    // Remembers that the subscription was made, so that OnDestroy on a display that never started
    // does not reach for the table.
    subscribedToLanguage_ = true;
    // Whatever the table holds now: the labels start with the European font.
    language = kEnglish;
}

void UIManager::OnDestroy() {
    if (subscribedToLanguage_)
        Localization::Table(engine()).languageChangedEvent.Unsubscribe(this, &UIManager::OnLanguageChange);
    subscribedToLanguage_ = false;
}

void UIManager::Update() {
    // While the flag is false the time and lives labels keep their last text, which is how a
    // finished stage's time stays readable.
    if (!updateTime) return;
    // Subtracted in double precision and cut to whole seconds: a start at 100.0 and a present time
    // of 112.9 show "12", not "13".
    const double elapsed = engine().time().time - static_cast<double>(stageStartTime);
    SetText(time, std::to_string(static_cast<long long>(std::trunc(elapsed))));
    WriteLives();
}

// ---------------------------------------------------------------- helpers

void UIManager::ReportMissingReferences() {
    // The list is kept by hand, so a new link is reported only once it is added here. An unset
    // link is logged and nothing more.
    const std::pair<const char*, bool> refs[] = {
        {"controlPanel", bool(controlPanel)},
        {"menuPanel", bool(menuPanel)},
        {"settingsPanel", bool(settingsPanel)},
        {"gamePanel", bool(gamePanel)},
        {"gameOverPanel", bool(gameOverPanel)},
        {"gameOverExtraLifePanel", bool(gameOverExtraLifePanel)},
        {"pausePanel", bool(pausePanel)},
        {"stagePanel", bool(stagePanel)},
        {"playerScore", bool(playerScore)},
        {"recordScore", bool(recordScore)},
        {"time", bool(time)},
        {"distanceIndicator", bool(distanceIndicator)},
        {"gunTemperatureIndicator", bool(gunTemperatureIndicator)},
        {"vehicleIcon", bool(vehicleIcon)},
        {"lifeIcon", bool(lifeIcon)},
        {"lives", bool(lives)},
        {"countDownText", bool(countDownText)},
        {"pressKeyText", bool(pressKeyText)},
        {"levelInfo", bool(levelInfo)},
    };
    for (const auto& [name, set] : refs)
        if (!set)
            engine::Log::Errorf("UIManager on \"{}\": {} is not set (or not the right kind of object); it stays blank",
                                gameObject().name, name);
}

// Leaves at most one of these six panels active. Panels are compared by the object they point to,
// so the one coming up is not switched off and on again if it is already showing. The pause and
// control panels are not in the list, and callers set them separately. If the requested link is
// unset, the other panels are hidden and nothing takes their place.
void UIManager::ShowScreen(const engine::ObjectLink& screen) {
    const engine::ObjectLink* screens[] = {&menuPanel,     &settingsPanel,          &gamePanel,
                                           &gameOverPanel, &gameOverExtraLifePanel, &stagePanel};
    // The ones going first, so that a panel coming up is the topmost one when it wakes.
    for (const engine::ObjectLink* s : screens)
        if (s->get() != screen.get()) Show(*s, 0);
    Show(screen, 1);
}

void UIManager::WriteScores() {
    SetText(playerScore, std::to_string(score));
    SetText(recordScore, std::to_string(highScore));
}

// Overwrites the running sum with the game flow's total, so any difference between the two is gone
// after this call. The record on display rises with the score, but nothing is stored here.
void UIManager::ShowGameScore() {
    Regolith::GameManager* gm = gameManager.get();
    if (!gm) return;
    score = gm->score;
    if (score > highScore) highScore = score;
    WriteScores();
}

void UIManager::WriteLives() {
    if (Regolith::GameManager* gm = gameManager.get()) SetText(lives, std::to_string(gm->lives));
}

// Returns plain unshaped text, so that callers can join several pieces before shaping the whole
// line. It is empty when neither the current language nor the default has the key.
std::string UIManager::Localize(const std::string& key) {
    LocalizationTable& table = Localization::Table(engine());
    std::string s = table.Localize(key);
    return s.empty() ? table.GetDefaultTranslation(key) : s;
}

// Looks up the player and its controller afresh at each call, so the display follows whichever
// ones the scene holds at that moment. The heat limit is copied too; OnGunTemperatureChanged
// scales the bar by this copy and does not ask the controller again.
void UIManager::AttachToVehicle() {
    if (Player* p = engine().FindObjectOfType<Player>()) p->deathEvent.Subscribe(this, &UIManager::OnPlayerDeath);
    if (PlayerController* c = engine().FindObjectOfType<PlayerController>()) {
        c->gunTemperatureChangeEvent.Subscribe(this, &UIManager::OnGunTemperatureChanged);
        gunTemperatureLimit = c->maxGunTemperature;
    }
}

// Out-of-range levels are pulled to the nearest end: with the five default keys, 7 reads as level
// 4 and -1 as level 0. The key list must not be empty, because std::clamp needs an upper bound no
// lower than its lower one. The label, colon and difficulty are joined first and shaped together
// as one line.
engine::ShapedText UIManager::LevelLine(int k) {
    const int last = static_cast<int>(difficultyStrings.size()) - 1;
    if (k < 0 || k > last) k = std::clamp(k, 0, last);
    return ShapeText(Localize("Game.Level") + ": " + Localize(difficultyStrings[static_cast<size_t>(k)]));
}

// ---------------------------------------------------------------- game flow

void UIManager::OnMenu(Map& /*map*/) {
    AttachToVehicle();
    ShowScreen(menuPanel);
    Show(controlPanel, 0);
    // The running score goes back to zero while highScore is kept, so the record label still shows
    // the best value so far.
    score = 0;
    distance = 0.0f;
    WriteScores();
    // Moves the clock's base to the present, so the time label counts from zero again.
    stageStartTime = engine().time().Now();
    updateTime = true;
}

// Resets the same values as OnMenu and differs in the panel it brings up.
void UIManager::OnSettings(int /*mode*/) {
    AttachToVehicle();
    ShowScreen(settingsPanel);
    Show(controlPanel, 0);
    score = 0;
    distance = 0.0f;
    WriteScores();
    stageStartTime = engine().time().Now();
    updateTime = true;
}

void UIManager::OnNewGame(Map& map) {
    AttachToVehicle();
    if (VehicleManager* vehicles = engine().Get<VehicleManager>()) {
        const Vehicle& v = vehicles->GetVehicleToPlay();
        if (engine::UIImage* icon = vehicleIcon.get()) icon->SetSprite(v.icon);
        // A vehicle without its own life icon leaves the sprite that is already there, whereas the
        // vehicle icon is replaced for every vehicle.
        if (engine::UIImage* icon = lifeIcon.get(); icon && !v.lifeIcon.empty()) icon->SetSprite(v.lifeIcon);
    }
    ShowScreen(gamePanel);
    Show(controlPanel, 1);
    score = 0;
    distance = 0.0f;
    WriteScores();
    // Blanked because the count-down stops Update from writing the time; otherwise the last game's
    // value would stay on screen.
    SetText(time, "");
    SetAlpha(pressKeyText, 0.0f);
    SetText(levelInfo, LevelLine(map.levelToPlay));
    StartCoroutine(CountDown());
}

// Shows 3, 2 and 1 for a second each, then the closing word for one more, so the count-down and
// level labels are emptied 4 s after the start. The clock is off for the first three seconds and
// starts from zero along with the word.
engine::Routine UIManager::CountDown() {
    updateTime = false;
    SetText(countDownText, "3");
    PlaySound(engine(), "Beep");
    co_await engine::WaitForSeconds{1.0f};
    SetText(countDownText, "2");
    PlaySound(engine(), "Beep");
    co_await engine::WaitForSeconds{1.0f};
    SetText(countDownText, "1");
    PlaySound(engine(), "Beep");
    co_await engine::WaitForSeconds{1.0f};
    // The ground and the engine start now (the game flow waits the same three seconds).
    SetText(countDownText, ShapeText(Localize("Game.CountDown")));
    PlaySound(engine(), "BeepLast");
    updateTime = true;
    // No wait lies between this and the flag above, so Update cannot run in between and show a
    // time measured from the old base.
    stageStartTime = engine().time().Now();
    co_await engine::WaitForSeconds{1.0f};
    SetText(countDownText, "");
    SetText(levelInfo, "");
}

// Brings back the game panel after a summary or a lost life and restarts the clock. The distance
// is set to the start of the stage at 1000 per stage: 0 for stage 1 and 2000 for stage 3. Lives
// and score are taken from the game flow, and the key prompt that OnPlayerDeath may have shown is
// hidden.
void UIManager::OnNewStage(int /*level*/, int stage) {
    AttachToVehicle();
    ShowScreen(gamePanel);
    // Remembered only: the bar follows the next distance event.
    distance = static_cast<float>(stage - 1) * 1000.0f;
    WriteLives();
    ShowGameScore();
    SetAlpha(pressKeyText, 0.0f);
    stageStartTime = engine().time().Now();
    updateTime = true;
}

// The argument is the amount gained, not the new total: 50 on top of 300 shows 350. The record
// label climbs along once the score passes it.
void UIManager::OnScoreChanged(int value) {
    score += value;
    if (score > highScore) highScore = score;
    WriteScores();
}

// Shows its panel with Show instead of ShowScreen, so the game panel stays active with the final
// score and lives on it. The offer of an extra life decides which of the two panels appears.
void UIManager::OnGameOver(bool extraLifeOffered) {
    AttachToVehicle();
    WriteLives();
    ShowGameScore();
    if (extraLifeOffered)
        Show(gameOverExtraLifePanel, 1);
    else
        Show(gameOverPanel, 1);
    updateTime = false;
}

// Changes nothing but the pause panel, so whatever screen ShowScreen last chose is still active
// when the game continues.
void UIManager::OnPause() { Show(pausePanel, 1); }

void UIManager::OnGameContinue() { Show(pausePanel, 0); }

// ---------------------------------------------------------------- ground and vehicle

void UIManager::OnDistanceChanged(float value) {
    distance = value;
    // The width is in proportion to the distance: half of kDistanceBarDistance gives half of
    // kDistanceBarWidth.
    SetWidth(distanceIndicator, value / kDistanceBarDistance * kDistanceBarWidth);
}

// The panel has to be active first because the font switch inside SetStageData reaches active
// labels; filled while hidden, its labels could keep the font of the previous language.
void UIManager::OnStageEnd() {
    // The summary is shown before it is filled.
    ShowScreen(stagePanel);
    if (GroundAnimator* g = groundAnimator.get()) {
        StageData data = g->getStageData();
        if (engine::GameObject* panel = stagePanel.get()) {
            if (auto* summary = panel->GetComponent<Regolith::StagePanel>())
                summary->SetStageData(data.milestonePoint, data.time, data.averageTime, data.topRecord,
                                      data.goodBonusPoints);
            else
                engine::Log::Errorf("UIManager: the stage panel \"{}\" has no StagePanel; the summary stays empty",
                                    panel->name);
        }
    }
    WriteScores();
    stageStartTime = engine().time().Now();
    updateTime = false;  // the time label keeps the stage's last value
}

// Needs no handling of its own: the milestone letter in the stage data tells the summary that a
// level has ended.
void UIManager::OnLevelEnd() { OnStageEnd(); }

void UIManager::OnPlayerDeath() {
    // Empties the heat bar by the same path as a real reading of zero.
    OnGunTemperatureChanged(0.0f);
    AttachToVehicle();
    // Without a game manager the count falls back to 0, which also keeps the prompt below from
    // appearing.
    const int left = gameManager ? gameManager->lives : 0;
    SetText(lives, std::to_string(left));
    // The prompt appears only while a life is left to go on with; OnNewGame and OnNewStage hide it
    // again.
    if (left > 0) SetAlpha(pressKeyText, 1.0f);
    updateTime = false;
}

void UIManager::OnGunTemperatureChanged(float value) {
    // The bar fills at the heat where the gun stops firing, and a gun that still fires never
    // shows a full bar (the rounding of the product could otherwise reach it just below).
    const float limit = gunTemperatureLimit;
    // Full width is the starting value, used for any reading at or above the limit. This also
    // means a limit of 0 with a reading of 0 skips the division. With a limit of 100, a reading of
    // 50 gives half the width, and one just under 100 is held to the largest float below the full
    // width.
    float width = kGunTemperatureBarWidth;
    if (value < limit)
        width = std::min(value / limit * kGunTemperatureBarWidth, std::nextafter(kGunTemperatureBarWidth, 0.0f));
    SetWidth(gunTemperatureIndicator, width);
}

// ---------------------------------------------------------------- fonts

void UIManager::OnLanguageChange() {
    // The fonts are exchanged only when Arabic is entered or left. The language seen last time is
    // needed for both tests, so it is replaced after them.
    const std::string current = Localization::Table(engine()).language();
    if (language != kArabic && current == kArabic) ChangeFont(fontAssetArabic, false);
    if (language == kArabic && current != kArabic) ChangeFont(fontAssetEuropean, false);
    language = current;
}

void UIManager::ChangeFont(const engine::FontRef& fontAsset, bool /*rtl*/) {
    // Links may be unset, so null is accepted here. A label reached by more than one of the passes
    // below just receives the same font again.
    auto give = [&](engine::TextLabel* label) {
        if (label) label->font = fontAsset;
    };
    for (const auto* link :
         {&menuSettingsText, &menuMapText, &menuVehiclesText, &menuPlayText, &countDownText, &pressKeyText, &levelInfo})
        give(link->get());
    // Only labels active now: those of a hidden panel keep their font.
    for (engine::TextLabel* label : gameObject().GetComponentsInChildren<engine::TextLabel>()) give(label);
    // These panels are searched from their own objects, so their labels are found even if the
    // panels do not sit under this one.
    for (const auto* panel : {&gameOverPanel, &gameOverExtraLifePanel, &pausePanel})
        if (engine::GameObject* o = panel->get())
            for (engine::TextLabel* label : o->GetComponentsInChildren<engine::TextLabel>()) give(label);
}
