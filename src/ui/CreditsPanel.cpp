/*
 * Runs the credits as a coroutine that decides what is shown and a per-frame update that moves the
 * alphas. ShowCredits writes the label texts, sets the fade flags and puts the progress back to 0;
 * Update reads the flags and turns progress into alpha. A label's in and out flags must not be set
 * together, since both branches would advance the same progress.
 */
#include "ui/CreditsPanel.h"

#include "platform/core/Engine.h"
#include "platform/render/TextLabel.h"

#include <algorithm>
#include <string>

namespace {

void SetText(const engine::ComponentLink<engine::TextLabel>& label, const std::string& text) {
    if (engine::TextLabel* l = label.get()) l->SetText(text);
}

void SetAlpha(const engine::ComponentLink<engine::TextLabel>& label, float alpha) {
    if (engine::TextLabel* l = label.get()) l->alpha = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace

void CreditsPanel::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "items", items);
    engine::Field(v, "title", title);
    engine::Field(v, "name", name);
}

void CreditsPanel::OnEnable() { StartCoroutine(ShowCredits()); }

void CreditsPanel::Update() {
    const float dt = engine().time().deltaTime;
    // The alpha follows the progress as it stands, then the progress grows.
    if (fadeTitleIn) {
        // Progress keeps growing after the fade is complete, as the flag stays set; the clamp in
        // SetAlpha holds the alpha at 1.
        SetAlpha(title, tTitle);
        tTitle += dt * kFadeInRate;
    }
    if (fadeTitleOut) {
        // A fade-out counts up from 0 too: after 0.5 s the progress is 0.4 and the alpha 0.6.
        SetAlpha(title, 1.0f - std::min(tTitle, 1.0f));
        tTitle += dt * kFadeOutRate;
    }
    if (fadeNameIn) {
        SetAlpha(name, tName);
        tName += dt * kFadeInRate;
    }
    if (fadeNameOut) {
        SetAlpha(name, 1.0f - std::min(tName, 1.0f));
        tName += dt * kFadeOutRate;
    }
}

engine::Routine CreditsPanel::ShowCredits() {
    // A copy: the scene may change the list while the roll waits.
    const std::vector<CreditsItem> blocks = items;
    for (const CreditsItem& block : blocks) {
        SetText(title, block.title);
        SetText(name, "");
        tTitle = 0.0f;
        fadeTitleIn = true;
        fadeTitleOut = false;
        for (size_t i = 0; i < block.names.size(); ++i) {
            SetText(name, block.names[i]);
            tName = 0.0f;
            fadeNameIn = true;
            fadeNameOut = false;
            co_await engine::WaitForSeconds{kNameTime};
            tName = 0.0f;
            fadeNameIn = false;
            fadeNameOut = true;
            // The title leaves with the last name only; with three names that is i = 2.
            if (i + 1 == block.names.size()) {
                tTitle = 0.0f;
                fadeTitleIn = false;
                fadeTitleOut = true;
            }
            co_await engine::WaitForSeconds{kNameGap};
        }
        SetText(title, "");
        SetText(name, "");
    }
}
