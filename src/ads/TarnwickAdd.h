#pragma once
// A house promotion panel: a full-screen panel for one of the studio's other games, with a
// button that opens the game's store page and a close button that appears 5 seconds of game
// time after the panel first shows in a run. A panel shown again later in the run keeps its
// close button as it was left.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

#include <string>

class TarnwickAdd : public engine::Component {
public:
    static constexpr float kCloseDelay = 5.0f;  ///< seconds of game time before the close button shows

    engine::ObjectLink closeButton;  ///< scene: the panel's close button

    void Reflect(engine::FieldVisitor& v) override;
    /// The panel's first showing in a run: the close button hides for kCloseDelay seconds.
    void Start() override;

    /// Opens URL, the promoted game's store page (bound to the panel's store button with the
    /// address as its argument). A failure to open it is logged; the game goes on.
    void OpenGooglePlay(const std::string& url);
    /// Switches the panel off (bound to its close button).
    void Close();

    engine::Routine ShowExitButton();
};
