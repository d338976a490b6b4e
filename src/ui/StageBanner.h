#pragma once
// "Stage N" in large letters at the start of each stage: during the start count-down of a game,
// and for a few seconds when a stage begins after a summary or after a lost life. It sits on a
// label of the game canvas and follows the game flow's events. The level line under it is the
// in-game display's: written by it for the count-down, and by the banner for a later stage.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/text/ArabicShaper.h"

#include <string>

struct Map;

namespace engine {
class TextLabel;
}

class StageBanner : public engine::Component {
public:
    /// Seconds the line stays up: through the 3-second count-down and its last word, and at
    /// the start of a later stage.
    float countDownTime = 4.0f;
    float stageTime = 3.0f;
    /// The in-game display's level line, shown and cleared with the banner at a later stage.
    engine::ComponentLink<engine::TextLabel> levelInfo;

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;

    void OnNewGame(Map& map);
    void OnNewStage(int level, int stage);
    void OnMenu(Map& map);

    /// "Stage N" in the current language (the sheets' "Game.StageNumber", N for "{0}").
    engine::ShapedText StageLine(int stage);

private:
    void Show(int stage, float seconds);
    engine::Routine ClearAfter(float seconds, int shown);
    int shown_ = 0;  // counts the lines shown, so that an older wait does not clear a newer line
};
