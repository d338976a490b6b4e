#pragma once
// The stage-end summary on its panel: the milestone letter reached, the player's time, the
// average time, the stored record, the bonus, and a congratulation when the record was beaten.
// The stage's points are credited to the game flow at once; then the labels are typed out letter
// by letter (MultiTextLetterByLetter), a fanfare plays and after a wait the time bonus is counted
// up on screen, one second of the average time per 0.2 s. The panel stays until one of its
// buttons leads on (GameManager.NewStage, or the bonus video).
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/text/ArabicShaper.h"

#include <string>

class AdsManager;
class FixArabicLabel;
class MultiTextLetterByLetter;

namespace engine {
class TextLabel;
}

namespace Regolith {

class GameManager;

class StagePanel : public engine::Component {
public:
    /// The milestone letter of the last stage of a level.
    static constexpr const char* kLevelEndPoint = "Z";

    StagePanel() = default;
    StagePanel(const StagePanel& other) = default;

    // ---- set in the scene ----
    engine::ComponentLink<engine::TextLabel> milestone;        ///< headline ("Stage.TextInfo")
    engine::ComponentLink<engine::TextLabel> point;            ///< the milestone letter in double quotes
    engine::ComponentLink<engine::TextLabel> yourTimeText;     ///< caption "Stage.YourTime"
    engine::ComponentLink<engine::TextLabel> time;             ///< the player's stage time (s)
    engine::ComponentLink<engine::TextLabel> averageTimeText;  ///< caption "Stage.AverageTime"
    engine::ComponentLink<engine::TextLabel> averageTime;      ///< the average time; counts down in the tally
    engine::ComponentLink<engine::TextLabel> topRecordText;    ///< caption "Stage.TopRecord"
    engine::ComponentLink<engine::TextLabel> topRecord;        ///< the record time received
    engine::ComponentLink<engine::TextLabel> bonusText;        ///< caption "Stage.Bonus" / "Stage.SpecialBonus"
    engine::ComponentLink<engine::TextLabel> bonusPoints;      ///< bonus points; grows in the tally
    engine::ComponentLink<engine::TextLabel> congratulations;  ///< "Stage.NewRecord" or empty
    engine::ObjectLink adsButton;                              ///< the bonus-video button; shown by every summary
    engine::ObjectLink adMobButton;                            ///< a second advert button; hidden by every summary
    engine::ComponentLink<AdsManager> adsManager;              ///< not used by the code
    engine::ObjectLink adMobManager;                           ///< not used by the code
    engine::ComponentLink<MultiTextLetterByLetter> multiText;  ///< the printer of the labels
    std::string bonusTimeSoundText = "BonusTimeSound";         ///< not read (the tally names its sound)
    engine::FontRef fontAssetEuropean{"European"};
    engine::FontRef fontAssetArabic{"Arabic"};

    // ---- state ----
    int stageTime = 0;         ///< the player's stage time (s)
    int stageAverageTime = 0;  ///< the average time (s)
    int stageBonus = 0;        ///< bonus points; grows during the tally
    engine::Ref<GameManager> gameManager;
    bool showAdMob = true;            ///< not read
    std::string milestonePoint;       ///< the letter of the stage summarised: "Z" ends a level
    std::string language;             ///< the language the fonts were last switched for
    engine::Ref<FixArabicLabel> fix;  ///< the shaping component on the panel's object, looked up by every summary

    void Reflect(engine::FieldVisitor& v) override;
    /// Follows the printer's completion.
    void Start() override;

    /// Fills the panel, credits the stage's points to the game flow (as the bonus that the bonus
    /// video doubles) and starts the printing. The points are (average − time) × 100 + bonus when
    /// the stage took less than the average, else the bonus alone.
    void SetStageData(const std::string& milestonePoint, int milestoneTime, int milestoneAverageTime,
                      int milestoneTopRecord, int milestoneBonus);
    /// The key's text in the current language (the English text when that is empty), through the
    /// shaper with the options of `fix`: Arabic comes out shaped, any other text as it is.
    engine::ShapedText Localize(const std::string& localizationKey);
    /// The fanfare, then the tally: LevelEnd after the last stage of a level, else StageEnd.
    void OnPrintingCompleted();
    /// Fanfare1, 10 s, then the tally.
    engine::Routine LevelEnd();
    /// Fanfare2, 8 s, then the tally.
    engine::Routine StageEnd();
    /// The tally, purely visual (the points were credited already): the average-time label
    /// counts down to the player's time, 100 points a second, one step per 0.2 s.
    engine::Routine AddPoints();
    /// The font switch to or from Arabic; checked each time the panel is filled.
    void OnLanguageChange();
    /// Gives FONTASSET to every active label under the panel. RTL is not used.
    void ChangeFont(const engine::FontRef& fontAsset, bool rtl);

private:
    /// Whether the language under the language browser's cursor is written right to left.
    bool CursorLanguageIsRightToLeft() const;
    bool subscribed_ = false;
    bool reportedNoFix_ = false;
};

}  // namespace Regolith
