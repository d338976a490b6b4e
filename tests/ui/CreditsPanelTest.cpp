// The credits roll: one title and one name at a time, fading in game time; a block of three names
// takes 21 s, a block without names shows its title for no time, an empty list leaves the labels
// alone, and showing the panel again starts the roll from the first block.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"
#include "support/TestEngine.h"
#include "ui/CreditsPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kCredits = R"({"version": 1, "root": {"name": "Credits", "active": false, "components": [
    {"type": "CreditsPanel", "title": "Title", "name": "Name", "items": [
        {"title": "Programming", "names": ["Ada", "Grace", "Linus"]},
        {"title": "Nobody here", "names": []},
        {"title": "Sound", "names": ["Delia"]}]}],
  "children": [
    {"name": "Title", "components": [{"type": "TextLabel", "text": "before"}]},
    {"name": "Name", "components": [{"type": "TextLabel", "text": "before"}]}]}})";

class CreditsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions options;
        options.systems = false;
        e = testing_support::MakeEngine(options);
        tmpl = testing_support::MakeTemplate(*e, kCredits, "credits-test.json");
        ASSERT_TRUE(tmpl);
        root = e->Spawn(tmpl.get());
        ASSERT_NE(root, nullptr);
        e->RunFrames(1);
        credits = root->GetComponent<CreditsPanel>();
        ASSERT_NE(credits, nullptr);
    }

    /// Runs game time forward in small frames.
    void Run(double seconds) {
        const double end = e->time().time + seconds;
        while (e->time().time < end - 1e-9) e->Frame(0.01);
    }
    std::string Title() const { return credits->title.get()->text; }
    std::string Name() const { return credits->name.get()->text; }
    float TitleAlpha() const { return credits->title.get()->alpha; }
    float NameAlpha() const { return credits->name.get()->alpha; }

    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> tmpl;
    engine::GameObject* root = nullptr;
    CreditsPanel* credits = nullptr;
};

TEST_F(CreditsPanelTest, ABlockOfThreeNamesTakesTwentyOneSecondsWithItsTitleUntilTheLastFades) {
    root->SetActive(true);
    EXPECT_EQ(Title(), "Programming");
    EXPECT_EQ(Name(), "Ada");
    Run(2.05);
    EXPECT_FLOAT_EQ(TitleAlpha(), 1.0f) << "the title is in after 2 s";
    EXPECT_FLOAT_EQ(NameAlpha(), 1.0f);
    Run(4.5);  // 6.55 s: the first name has faded out
    EXPECT_FLOAT_EQ(NameAlpha(), 0.0f);
    EXPECT_EQ(Name(), "Ada");
    Run(0.5);  // 7.05 s
    EXPECT_EQ(Name(), "Grace");
    Run(7.0);  // 14.05 s
    EXPECT_EQ(Name(), "Linus");
    Run(5.5);  // 19.55 s: the last name and the title are fading out together
    EXPECT_GT(TitleAlpha(), 0.0f);
    EXPECT_LT(TitleAlpha(), 1.0f);
    EXPECT_EQ(Title(), "Programming");
    Run(1.0);  // 20.55 s
    EXPECT_FLOAT_EQ(TitleAlpha(), 0.0f);
    Run(0.5);  // 21.05 s: the nameless block came and went at 21 s; the next block is on
    EXPECT_EQ(Title(), "Sound");
    EXPECT_EQ(Name(), "Delia");
}

TEST_F(CreditsPanelTest, TheRollEndsWithBothLabelsEmptyAndDoesNotLoop) {
    root->SetActive(true);
    Run(21.0 + 7.0 + 0.1);
    EXPECT_EQ(Title(), "");
    EXPECT_EQ(Name(), "");
    Run(30.0);
    EXPECT_EQ(Title(), "");
}

TEST_F(CreditsPanelTest, ABlockWithoutNamesIsEmptiedBeforeTheNextBegins) {
    credits->items = {{"Alone", {}}, {"Next", {"Someone"}}};
    root->SetActive(true);
    EXPECT_EQ(Title(), "Next");
    EXPECT_EQ(Name(), "Someone");
}

TEST_F(CreditsPanelTest, AnEmptyListEndsAtOnceAndLeavesTheLabels) {
    credits->items.clear();
    root->SetActive(true);
    Run(1.0);
    EXPECT_EQ(Title(), "before");
    EXPECT_EQ(Name(), "before");
}

TEST_F(CreditsPanelTest, HidingAndShowingAgainRestartsFromTheFirstBlock) {
    root->SetActive(true);
    Run(8.0);
    EXPECT_EQ(Name(), "Grace");
    root->SetActive(false);
    Run(10.0);
    EXPECT_EQ(Name(), "Grace") << "a hidden roll stands still";
    root->SetActive(true);
    EXPECT_EQ(Title(), "Programming");
    EXPECT_EQ(Name(), "Ada");
    EXPECT_FLOAT_EQ(credits->tName, 0.0f);
    Run(7.05);
    EXPECT_EQ(Name(), "Grace");
}

}  // namespace
