/*
 * Puts a confirmation window up, takes it down, and carries out the reset once confirmed. No flag
 * records whether the question is open: that is read from the window object, and Hide finds the
 * stack holding the window at the moment of closing.
 */
#include "ui/ResetPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/ui/MenuStack.h"
#include "progress/PlayGamesScript.h"
#include "progress/ProgressStore.h"
#include "ui/SettingsPanel.h"

void ResetPanel::Reflect(engine::FieldVisitor& v) { engine::Field(v, "window", window); }

// The settings went (and their stack with them): the question goes out of sight unanswered.
void ResetPanel::OnDisable() {
    if (engine::GameObject* w = window.get()) w->SetActive(false);
}

void ResetPanel::Show() {
    engine::GameObject* w = window.get();
    if (!w) {
        engine::Log::Errorf("ResetPanel on {}: no window is set", gameObject().name);
        return;
    }
    engine::MenuStack* stack = gameObject().GetComponentInParent<engine::MenuStack>();
    // The stack among this object's parents comes first, then the one now showing; with neither,
    // the window is simply activated.
    if (!stack) stack = engine::MenuStack::Showing(engine());
    if (stack)
        stack->Push(*w);
    else
        w->SetActive(true);
}

void ResetPanel::Confirm() {
    // Closed first, so that the question is already off the stack when ShowMenuPanel looks for the
    // settings root there.
    Hide();
    // The local store is reset and saved here only when there is no PlayGamesScript.
    if (engine().Get<PlayGamesScript>()) {
        engine().Get<PlayGamesScript>()->ResetProgress();
    } else if (ProgressStore* store = engine().Get<ProgressStore>()) {
        store->ResetProgress();
        store->Save();
    } else {
        engine::Log::Error("ResetPanel: no GameData in the scene; nothing is reset");
        return;
    }
    if (auto* settings = engine().FindObjectOfType<Regolith::SettingsPanel>()) settings->ShowMenuPanel();
}

void ResetPanel::Cancel() { Hide(); }

bool ResetPanel::IsShown() const {
    const engine::GameObject* w = window.get();
    return w && w->activeInHierarchy();
}

void ResetPanel::Hide() {
    engine::GameObject* w = window.get();
    if (!w) return;
    // Back to the screen it was asked over, the focus on the button that asked it.
    if (engine::MenuStack* stack = engine::MenuStack::Holding(engine(), *w); stack && stack->Top() == w)
        stack->Pop();
    else
        w->SetActive(false);
}
