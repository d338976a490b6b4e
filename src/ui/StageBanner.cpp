/*
 * Puts the stage line on the label of its own object when a game or stage starts, and takes it
 * away again after a wait. The game flow's events lead to Show, which writes the text and starts
 * ClearAfter with a fresh number from shown_. A wait clears the labels only if its number is still
 * the current one, so shown_ ties all the handlers and waits together.
 */
#include "ui/StageBanner.h"

#include "flow/GameManager.h"
#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"
#include "ui/UIManager.h"
#include "world/Map.h"

void StageBanner::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "countDownTime", countDownTime);
    engine::Field(v, "stageTime", stageTime);
    engine::Field(v, "levelInfo", levelInfo);
}

void StageBanner::Start() {
    if (auto* label = GetComponent<engine::TextLabel>()) label->text.clear();
    if (Regolith::GameManager* gm = engine().Get<Regolith::GameManager>()) {
        gm->newGameEvent.Subscribe(this, &StageBanner::OnNewGame);
        gm->newStageEvent.Subscribe(this, &StageBanner::OnNewStage);
        gm->menuEvent.Subscribe(this, &StageBanner::OnMenu);
    }
}

engine::ShapedText StageBanner::StageLine(int stage) {
    LocalizationTable& table = Localization::Table(engine());
    std::string s = table.Localize("Game.StageNumber");
    if (s.empty()) s = table.GetDefaultTranslation("Game.StageNumber");
    // The last resort when both lookups come back empty; stage 3 then reads "Stage 3".
    if (s.empty()) s = "Stage {0}";
    const std::string number = std::to_string(stage);
    // A translation without the placeholder still shows the number, added at the end after a
    // space.
    if (auto at = s.find("{0}"); at != std::string::npos)
        s.replace(at, 3, number);
    else
        s += " " + number;
    return engine::ArabicShaper::Shape(s, true, false);
}

void StageBanner::OnNewGame(Map& /*map*/) { Show(1, countDownTime); }

void StageBanner::OnNewStage(int level, int stage) {
    Show(stage, stageTime);
    if (engine::TextLabel* line = levelInfo.get())
        if (UIManager* display = engine().FindObjectOfType<UIManager>()) line->SetText(display->LevelLine(level));
}

void StageBanner::OnMenu(Map& /*map*/) {
    // Retires a wait that is still running: its number no longer matches, so it ends without
    // touching either label.
    ++shown_;
    if (auto* label = GetComponent<engine::TextLabel>()) label->text.clear();
}

void StageBanner::Show(int stage, float seconds) {
    auto* label = GetComponent<engine::TextLabel>();
    if (!label) return;
    label->SetText(StageLine(stage));
    StartCoroutine(ClearAfter(seconds, ++shown_));
}

engine::Routine StageBanner::ClearAfter(float seconds, int shown) {
    co_await engine::WaitForSeconds{seconds};
    if (shown != shown_) co_return;
    if (auto* label = GetComponent<engine::TextLabel>()) label->text.clear();
    if (engine::TextLabel* line = levelInfo.get()) line->text.clear();
}
