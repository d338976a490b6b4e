/*
 * Fills the stage summary, credits its points and then runs the fanfare and the visual bonus
 * count. SetStageData does the filling and crediting in one call and starts the letter printer;
 * the printer's completion event leads through OnPrintingCompleted to StageEnd or LevelEnd, and
 * from there to AddPoints. The later steps take no arguments: they read milestonePoint, stageTime,
 * stageAverageTime and stageBonus, so these must be set before printing starts. Captions pass
 * through Localize, which uses the shaping component held in fix.
 */
#include "ui/StagePanel.h"

#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "languages/FixArabicLabel.h"
#include "languages/LanguageManager.h"
#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"
#include "ui/MultiTextLetterByLetter.h"

#include <string>
#include <utility>

namespace Regolith {

namespace {

// Compared letter for letter with the name the localization table reports, so the two spellings
// must stay the same.
constexpr const char* kArabic = "Arabic";
constexpr float kTallyStep = 0.2f;     // seconds per second of the tally
constexpr int kPointsPerSecond = 100;  // points for each second under the average
constexpr float kStageEndWait = 8.0f;  // from the fanfare to the tally
constexpr float kLevelEndWait = 10.0f;

template <typename Text>  // std::string or engine::ShapedText
void SetText(const engine::ComponentLink<engine::TextLabel>& label, Text text) {
    // An unset link is skipped, so a panel lacking one of its labels still fills the others.
    if (engine::TextLabel* l = label.get()) l->SetText(std::move(text));
}

void Play(engine::Engine& engine, const char* name) {
    if (AudioManager* audio = engine.Get<AudioManager>()) audio->Play(name);
}

void Stop(engine::Engine& engine, const char* name) {
    if (AudioManager* audio = engine.Get<AudioManager>()) audio->Stop(name);
}

}  // namespace

void StagePanel::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "milestone", milestone);
    engine::Field(v, "point", point);
    engine::Field(v, "yourTimeText", yourTimeText);
    engine::Field(v, "time", time);
    engine::Field(v, "averageTimeText", averageTimeText);
    engine::Field(v, "averageTime", averageTime);
    engine::Field(v, "topRecordText", topRecordText);
    engine::Field(v, "topRecord", topRecord);
    engine::Field(v, "bonusText", bonusText);
    engine::Field(v, "bonusPoints", bonusPoints);
    engine::Field(v, "congratulations", congratulations);
    engine::Field(v, "adsButton", adsButton);
    engine::Field(v, "adMobButton", adMobButton);
    engine::Field(v, "adsManager", adsManager);
    engine::Field(v, "adMobManager", adMobManager);
    engine::Field(v, "multiText", multiText);
    engine::Field(v, "fontAssetEuropean", fontAssetEuropean);
    engine::Field(v, "fontAssetArabic", fontAssetArabic);
}

void StagePanel::Start() {
    gameManager = engine().Get<Regolith::GameManager>();
    // Start and SetStageData can come in either order, and both test this flag so that the handler
    // is added once. A second subscription could start two fanfares and two tallies for one
    // summary.
    if (!subscribed_)
        if (MultiTextLetterByLetter* printer = multiText.get()) {
            printer->printingCompletedEvent.Subscribe(this, &StagePanel::OnPrintingCompleted);
            subscribed_ = true;
        }
    if (language.empty()) language = "English";
}

bool StagePanel::CursorLanguageIsRightToLeft() const { return LanguageManager::CursorIsRightToLeft(engine()); }

engine::ShapedText StagePanel::Localize(const std::string& localizationKey) {
    LocalizationTable& table = Localization::Table(engine());
    std::string s = table.Localize(localizationKey);
    if (s.empty()) s = table.GetDefaultTranslation(localizationKey);
    // Every caption goes through the shaper: Arabic is shaped whatever the cursor says (unshaped
    // it would read unjoined and backwards), and text without Arabic letters comes back as it is.
    if (FixArabicLabel* shaper = fix.get()) return shaper->FixArabicText(s);
    // A panel without its shaping component still shows Arabic joined and right to left.
    return engine::ArabicShaper::Shape(s);
}

void StagePanel::SetStageData(const std::string& milestonePointValue, int milestoneTime, int milestoneAverageTime,
                              int milestoneTopRecord, int milestoneBonus) {
    // Looked up here as well because Start may not have run yet; without the game manager the
    // points at the end would not be credited.
    if (!gameManager) gameManager = engine().Get<Regolith::GameManager>();
    // The panel may be filled before its first frame (it is shown and filled in one go).
    if (!subscribed_)
        if (MultiTextLetterByLetter* printer = multiText.get()) {
            printer->printingCompletedEvent.Subscribe(this, &StagePanel::OnPrintingCompleted);
            subscribed_ = true;
        }
    if (language.empty()) language = "English";
    // Must come before the first Localize call, which picks its shaper from this reference.
    fix = GetComponent<FixArabicLabel>();
    // The flag keeps the error to one log entry per panel instead of one per summary.
    if (!fix.get() && !reportedNoFix_) {
        engine::Log::Errorf(
            "StagePanel on \"{}\": no FixArabicLabel on the panel; right-to-left captions are "
            "shaped with the default options",
            gameObject().name);
        reportedNoFix_ = true;
    }
    OnLanguageChange();

    SetText(milestone, Localize("Stage.TextInfo"));
    SetText(yourTimeText, Localize("Stage.YourTime"));
    SetText(averageTimeText, Localize("Stage.AverageTime"));
    SetText(topRecordText, Localize("Stage.TopRecord"));
    SetText(bonusText, Localize("Stage.Bonus"));

    SetText(point, "\"" + milestonePointValue + "\"");
    SetText(time, std::to_string(milestoneTime));
    SetText(averageTime, std::to_string(milestoneAverageTime));
    SetText(topRecord, std::to_string(milestoneTopRecord));
    SetText(bonusPoints, std::to_string(milestoneBonus));

    // Stored before the bonus caption is chosen, and read again by OnPrintingCompleted to choose
    // the fanfare. "Z" gives the special caption and LevelEnd, any other letter the plain caption
    // and StageEnd.
    milestonePoint = milestonePointValue;
    SetText(bonusText, Localize(milestonePoint == kLevelEndPoint ? "Stage.SpecialBonus" : "Stage.Bonus"));
    // The ground has stored the new record already: milestoneTopRecord is the one before this run.
    if (milestoneTime < milestoneTopRecord)
        SetText(congratulations, Localize("Stage.NewRecord"));
    else
        SetText(congratulations, std::string());

    // These three feed both the points below and the later tally, so they are set before the
    // printer is started.
    stageTime = milestoneTime;
    stageAverageTime = milestoneAverageTime;
    stageBonus = milestoneBonus;

    if (engine::GameObject* b = adsButton.get()) b->SetActive(true);
    if (engine::GameObject* b = adMobButton.get()) b->SetActive(false);

    // Right-to-left labels are shown whole at once, and no fanfare or tally follows.
    if (!CursorLanguageIsRightToLeft())
        if (MultiTextLetterByLetter* printer = multiText.get()) printer->StartPrinting();

    // With an average of 60 s, a time of 45 s and a bonus of 500 this gives 15 × 100 + 500 = 2000.
    // A time of 60 s or more gives the 500 alone. stageBonus must still hold the plain bonus here,
    // because the tally raises it later.
    const int points =
        stageAverageTime > stageTime ? (stageAverageTime - stageTime) * kPointsPerSecond + stageBonus : stageBonus;
    // Credited now and not in the tally, so the points do not depend on the animation running to
    // its end, or on it running at all for a right-to-left language.
    if (GameManager* gm = gameManager.get()) gm->CreditStageBonus(points);
}

void StagePanel::OnPrintingCompleted() {
    if (milestonePoint == kLevelEndPoint)
        StartCoroutine(LevelEnd());
    else
        StartCoroutine(StageEnd());
}

// Both themes are stopped because the panel does not track which one is playing. The tally is
// started as a routine of its own once the wait is over, and this one then ends.
engine::Routine StagePanel::StageEnd() {
    Stop(engine(), "Theme1");
    Stop(engine(), "Theme2");
    Play(engine(), "Fanfare2");
    co_await engine::WaitForSeconds{kStageEndWait};
    StartCoroutine(AddPoints());
}

engine::Routine StagePanel::LevelEnd() {
    Stop(engine(), "Theme1");
    Stop(engine(), "Theme2");
    Play(engine(), "Fanfare1");
    co_await engine::WaitForSeconds{kLevelEndWait};
    StartCoroutine(AddPoints());
}

// Lowers a local copy of the average while raising stageBonus, so stageAverageTime keeps its
// value. From 60 s against 45 s with a bonus of 500 it takes 15 steps, about 3 s, and ends with
// the labels at 45 and 2000, the sum already credited. When the time is not below the average the
// loop is skipped and the labels stay as filled.
engine::Routine StagePanel::AddPoints() {
    int t = stageAverageTime;
    while (t > stageTime) {
        t -= 1;
        stageBonus += kPointsPerSecond;
        SetText(averageTime, std::to_string(t));
        SetText(bonusPoints, std::to_string(stageBonus));
        Play(engine(), "BonusTimeSound");
        co_await engine::WaitForSeconds{kTallyStep};
    }
}

// Changes fonts only when the language moves into or out of Arabic; a change between two other
// languages leaves the labels alone.
void StagePanel::OnLanguageChange() {
    const std::string current = Localization::Table(engine()).language();
    if (language != kArabic && current == kArabic) ChangeFont(fontAssetArabic, false);
    if (language == kArabic && current != kArabic) ChangeFont(fontAssetEuropean, false);
    // Updated last, since both tests above need the previous language.
    language = current;
}

void StagePanel::ChangeFont(const engine::FontRef& fontAsset, bool /*rtl*/) {
    for (engine::TextLabel* label : gameObject().GetComponentsInChildren<engine::TextLabel>()) label->font = fontAsset;
}

}  // namespace Regolith
