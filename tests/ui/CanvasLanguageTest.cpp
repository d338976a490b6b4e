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
        const std::string& drawn = l->DrawnText();
        ASSERT_FALSE(drawn.empty()) << l->gameObject().name;
        // Only presentation forms remain: no letter of the Arabic block is drawn as the sheet
        // holds it, the hamza included.
        for (char32_t c : engine::DecodeUtf8(drawn))
            EXPECT_FALSE(c >= 0x0621 && c <= 0x064A)
                << l->gameObject().name << ": \"" << drawn << "\" holds an unshaped letter";
        EXPECT_TRUE(engine::ArabicShaper::HasArabic(drawn) || drawn == "Regolith")
            << l->gameObject().name << ": \"" << drawn << "\" is not in Arabic";
    }
}

}  // namespace
