// The letter-by-letter printer on its own: timing per letter and per label, empty labels, the
// completion event, and that a pause freezes it.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"
#include "support/TestEngine.h"
#include "ui/MultiTextLetterByLetter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Three labels: two letters, none, one letter. letterDelay 0.1 s, textDelay 0.5 s.
constexpr const char* kPrinter = R"({"version": 1, "root": {"name": "Printer", "components": [
    {"type": "MultiTextLetterByLetter", "letterDelay": 0.1, "textDelay": 0.5, "texts": ["A", "B", "C"]}],
  "children": [
    {"name": "A", "components": [{"type": "TextLabel", "text": "ab"}]},
    {"name": "B", "components": [{"type": "TextLabel", "text": ""}]},
    {"name": "C", "components": [{"type": "TextLabel", "text": "c"}]}]}})";

class MultiTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions options;
        options.systems = false;
        e = testing_support::MakeEngine(options);
        tmpl = testing_support::MakeTemplate(*e, kPrinter);
        engine::GameObject* root = e->Spawn(tmpl.get());
        printer = root->GetComponent<MultiTextLetterByLetter>();
        for (const char* n : {"A", "B", "C"}) labels.push_back(root->FindChild(n)->GetComponent<engine::TextLabel>());
        printer->printingCompletedEvent.Subscribe([this] { completions.push_back(e->time().time); }, printer);
        e->RunFrames(1);
    }

    // The labels as "text|text|text", a hidden one as "-".
    std::string Shown() const {
        std::string s;
        for (size_t i = 0; i < labels.size(); ++i) {
            if (i) s += "|";
            s += labels[i]->enabled() ? labels[i]->text : "-";
        }
        return s;
    }

    // Advances game time to T seconds after the start, in 1 ms frames.
    void RunTo(double t) {
        while (e->time().time < start + t - 1e-9) e->Frame(0.001);
    }

    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> tmpl;
    MultiTextLetterByLetter* printer = nullptr;
    std::vector<engine::TextLabel*> labels;
    std::vector<double> completions;
    double start = 0;
};

TEST_F(MultiTextTest, TwoLettersNoneAndOneFollowTheLetterAndTextDelays) {
    start = e->time().time;
    printer->StartPrinting();
    // The first letter in the same step that shows its label; the others hidden.
    EXPECT_EQ(Shown(), "a|-|-");
    // "b" after one letterDelay, then letterDelay and textDelay before the empty label.
    const struct {
        double at;
        const char* shown;
    } timeline[] = {
        {0.05, "a|-|-"}, {0.15, "ab|-|-"}, {0.65, "ab|-|-"},  // 0.1 + 0.1 + 0.5 = 0.7
        {0.75, "ab||-"}, {1.15, "ab||-"},                     // the empty one: only textDelay
        {1.25, "ab||c"},                                      // 1.2: the last letter
    };
    for (const auto& step : timeline) {
        RunTo(step.at);
        EXPECT_EQ(Shown(), step.shown) << "at " << step.at << " s";
    }
    RunTo(1.75);  // 1.2 + letterDelay 0.1 + textDelay 0.5 = 1.8
    EXPECT_TRUE(completions.empty());
    RunTo(1.85);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NEAR(completions[0] - start, 1.8, 0.006);  // each of the five waits ends within a 1 ms frame
    RunTo(3.0);
    EXPECT_EQ(completions.size(), 1u) << "raised once";
    EXPECT_EQ(printer->current, 3);
    EXPECT_EQ(printer->textToPrint, "c");
}

TEST_F(MultiTextTest, TextsWrittenBeforeTheirTurnAreTheOnesPrinted) {
    start = e->time().time;
    printer->StartPrinting();
    labels[2]->SetText("xy");  // read only when its turn comes
    RunTo(3.0);
    EXPECT_EQ(Shown(), "ab||xy");
}

TEST_F(MultiTextTest, APauseFreezesThePrinting) {
    start = e->time().time;
    printer->StartPrinting();
    e->time().timeScale = 0.0f;
    for (int i = 0; i < 600; ++i) e->Frame(0.01);
    EXPECT_EQ(Shown(), "a|-|-");
    e->time().timeScale = 1.0f;
    RunTo(0.15);
    EXPECT_EQ(Shown(), "ab|-|-");
}

TEST_F(MultiTextTest, WholeCharactersAreTypedNeverPartsOfThem) {
    labels[0]->SetText("é€");
    labels[2]->SetText("");
    start = e->time().time;
    printer->StartPrinting();
    EXPECT_EQ(labels[0]->text, "é");
    RunTo(0.15);
    EXPECT_EQ(labels[0]->text, "é€");
}

// Shaped Arabic is typed in reading order, from the right: each part is drawn joined, shaped with
// the options of the whole, and the end shows the whole as it was.
TEST_F(MultiTextTest, AShapedTextIsTypedInReadingOrderEachPartShaped) {
    const engine::ShapedText whole = engine::ArabicShaper::Shape("\u0628\u0628 1", true, false);
    labels[0]->SetText(whole);
    labels[2]->SetText("");
    start = e->time().time;
    printer->StartPrinting();
    EXPECT_EQ(labels[0]->DrawnText(), "\uFE8F");  // beh alone, isolated
    RunTo(0.15);
    EXPECT_EQ(labels[0]->DrawnText(), "\uFE90\uFE91");  // joined to the second
    RunTo(0.35);
    EXPECT_EQ(labels[0]->DrawnText(), whole.Display());
    ASSERT_NE(labels[0]->Shaped(), nullptr);
    EXPECT_EQ(*labels[0]->Shaped(), whole);
}

TEST_F(MultiTextTest, StartingAgainPrintsFromTheFirstLabelOnce) {
    printer->StartPrinting();
    RunTo(0.75);
    start = e->time().time;
    printer->StartPrinting();
    EXPECT_EQ(Shown(), "a|-|-");
    RunTo(3.0);
    EXPECT_EQ(Shown(), "ab||c");
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(MultiTextTest, NoLabelsCompletesAtOnce) {
    printer->texts.clear();
    printer->StartPrinting();
    EXPECT_EQ(completions.size(), 1u);
}

}  // namespace
