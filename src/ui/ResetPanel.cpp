#include "ui/ResetPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "progress/PlayGamesScript.h"
#include "progress/ProgressStore.h"
#include "ui/SettingsPanel.h"

void ResetPanel::Reflect(engine::FieldVisitor& v) { engine::Field(v, "window", window); }

void ResetPanel::OnDisable() { Hide(); }

void ResetPanel::Show() {
    if (engine::GameObject* w = window.get())
        w->SetActive(true);
    else
        engine::Log::Errorf("ResetPanel on {}: no window is set", gameObject().name);
}

void ResetPanel::Confirm() {
    Hide();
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
    if (engine::GameObject* w = window.get()) w->SetActive(false);
}
