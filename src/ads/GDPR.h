#pragma once
// The consent panel: asks at start, until the player answers, whether the advertising and
// analytics services may use personal data. Either answer plays the same game: accepting lets
// the services' requests carry the player's id (personalised adverts, events told apart by
// player), declining keeps every request anonymous (adverts and the house promotions still work).
//
// Stored setting "GDPR": absent or 1, not answered yet (the panel shows at every start); 0, the
// player accepted; 2, the player declined. Any other value hides the panel and counts as declined:
// only a 0 lets personal data through. The answer can be changed later from the settings
// (ShowChoices). A run that no player attends (EngineConfig::unattended, or --autoplay) answers
// for itself alone: the panel goes, the answer holds for the run, and nothing is stored.
//
// The policy button opens the privacy-policy page ("privacyPolicy" in content/ads.json).
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

#include <string>

namespace engine {
class UIButton;
}

class GDPR : public engine::Component {
public:
    static constexpr const char* kKey = "GDPR";  ///< the stored setting
    static constexpr int kNotAnswered = 1;       ///< stored value: no answer yet (also when absent)
    static constexpr int kAccepted = 0;          ///< stored value: the player accepted
    static constexpr int kDeclined = 2;          ///< stored value: the player declined

    /// The player's answer as it holds in this run.
    enum class Choice {
        NotAnswered,  ///< the panel waits for an answer; nothing personal is used meanwhile
        Accepted,     ///< personal data may be used
        Declined,     ///< nothing personal is used
    };

    engine::ObjectLink GdprWindow;                          ///< scene: the consent panel
    engine::ComponentLink<engine::UIButton> acceptButton;   ///< scene: focused again when the answer was Accept
    engine::ComponentLink<engine::UIButton> declineButton;  ///< scene: focused otherwise

    void Reflect(engine::FieldVisitor& v) override;
    /// Reads the stored answer and hands it to the advertising and analytics services.
    void Awake() override;
    /// Shows the panel when the player has not answered, hides it otherwise.
    void Start() override;

    /// Opens the privacy-policy page; a failure to open it is logged. The panel stays.
    void ShowPrivatePolicy();
    /// Hides the panel; personal data may be used from now on (stored unless unattended).
    void Accept();
    /// Hides the panel; nothing personal is used from now on (stored unless unattended).
    void Decline();
    /// Shows the panel again to change the answer (the settings' privacy button), with the focus
    /// on the current answer (on Decline while there is none); Escape then keeps the answer. A
    /// menu stack that is up (the settings') takes it as an overlay, and answering pops it.
    void ShowChoices();

    Choice choice() const { return choice_; }
    /// Answers are stored: false in a run that no player attends.
    bool StoresChoice() const;
    /// The answer a stored VALUE stands for.
    static Choice FromStored(int value);

private:
    void Answer(Choice choice);
    /// Tells the services what they may do with personal data under the current answer.
    void Apply();
    void FocusCurrentChoice();

    std::string privacyPolicy_;
    Choice choice_ = Choice::NotAnswered;
};
