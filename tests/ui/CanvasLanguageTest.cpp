// The game's canvas as the language browser applies languages: every localised label follows.
#include "UITestWorld.h"

#include "languages/LocalizedLabel.h"
#include "platform/text/ArabicShaper.h"
#include "platform/text/Font.h"

#include <string>
#include <vector>

namespace {

using ui_test::UIWorld;

class CanvasLanguageTest : public UIWorld {
protected:
    // The labels that follow the table: those that have had their first frame (a hidden panel's
    // labels read their text when the panel first shows).
    std::vector<engine::TextLabel*> LocalizedLabels() {
        std::vector<engine::TextLabel*> labels;
        ui->gameObject().ForEachInTree([&](engine::GameObject& o) {
            if (auto* localized = o.GetComponent<LocalizedLabel>(); localized && localized->IsStarted())
                if (auto* label = o.GetComponent<engine::TextLabel>()) labels.push_back(label);
        });
        return labels;
    }

    // The menu, then the in-game display and the pause panel: their labels have had a frame.
    void ShowScreens() {
        gm->newGameEvent.Raise(map);
        e->RunFrames(1);
        gm->Pause();
        e->RunFrames(1);
    }

    void Apply(const std::string& language) {
        BrowseTo(language);
        e->Get<LanguageManager>()->ChamgeLanguage();
    }
};

TEST_F(CanvasLanguageTest, ApplyingTheSameLanguageAgainRereadsEveryLabel) {
    ShowScreens();
    Apply("German");
    std::vector<engine::TextLabel*> labels = LocalizedLabels();
    ASSERT_GT(labels.size(), 15u);
    std::vector<std::string> german;
    for (engine::TextLabel* l : labels) {
        german.push_back(l->text);
        l->SetText("overwritten");
    }
    Apply("German");
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->text, german[i]) << labels[i]->gameObject().name;
}

TEST_F(CanvasLanguageTest, ArabicAppliedFromTheBrowserShapesEveryLabel) {
    ShowScreens();
    Apply("German");
    Apply("Arabic");
    for (engine::TextLabel* l : LocalizedLabels()) {
        ASSERT_FALSE(l->text.empty()) << l->gameObject().name;
        // Only joined forms remain: no letter of the Arabic block is left as the sheet holds it
        // (but the hamza, which joins nothing and is drawn alike either way).
        for (char32_t c : engine::DecodeUtf8(l->text))
            EXPECT_FALSE(c >= 0x0622 && c <= 0x064A)
                << l->gameObject().name << ": \"" << l->text << "\" holds an unshaped letter";
        EXPECT_TRUE(engine::ArabicShaper::HasArabic(l->text) || l->text == "Regolith")
            << l->gameObject().name << ": \"" << l->text << "\" is not in Arabic";
    }
}

}  // namespace
