#pragma once
// The settings root: the names of the map and the vehicle chosen for play, the coin balance, the
// game-services buttons (sign-in, achievements, leaderboards, their captions coloured by the
// sign-in state) and the buttons to the other screens. Whenever it comes up, the map level and
// the vehicle browsed become the ones to play, when they are owned, and it redraws. The language
// row on it is LanguageChooser's.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace engine {
class TextLabel;
}

class SettingsRootScreen : public engine::Component {
public:
    /// Captions coloured by the sign-in state.
    static constexpr engine::Color kSignedInColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kSignedOutColor{0.5f, 0.5f, 0.5f, 1.0f};

    // ---- set in the scene ----
    engine::ComponentLink<engine::TextLabel> currentMap;              ///< name of the map chosen for play
    engine::ComponentLink<engine::TextLabel> currentVehicle;          ///< name of the vehicle chosen for play
    engine::ComponentLink<engine::TextLabel> cashInMenuPanel;         ///< coin balance
    engine::ComponentLink<engine::TextLabel> achievementsButtonText;  ///< coloured by the sign-in state
    engine::ComponentLink<engine::TextLabel> leaderboardButtonText;   ///< coloured by the sign-in state
    engine::ComponentLink<engine::TextLabel> signInButtonText;        ///< captions: only their font changes
    engine::ComponentLink<engine::TextLabel> audioButtonText;
    engine::ComponentLink<engine::TextLabel> creditsText;
    engine::ComponentLink<engine::TextLabel> backText;

    void Reflect(engine::FieldVisitor& v) override;
    /// Chooses what was browsed, when owned, and redraws (Refresh).
    void OnEnable() override;

    /// The browsed map level and vehicle become the ones to play when they are owned; then the
    /// choices, the balance, the sign-in colours and the language under the cursor are redrawn.
    void Refresh();
    /// The names of the map and the vehicle chosen for play.
    void WriteCurrentChoices();
    /// The achievements and leaderboards captions in the sign-in colour.
    void WriteSignInColours();

    // ---- game services (buttons) ----
    void SignIn();
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
};
