// Typing the generated map's name on the on-screen keyboard.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "support/TestEngine.h"
#include "world/MapManager.h"
#include "world/MapNamePanel.h"

#include <gtest/gtest.h>

namespace {

// Sends key codes to the name panel and checks that the label on the screen and the seed of the
// manager's current map follow them. SetUp spawns the manager and then the panel, which its
// template keeps inactive, so a test can set the stored name through Name before SetActive(true)
// makes the panel show it. Type passes codes straight to the panel, while the last test goes
// through the engine's operations.
class MapNamePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::MakeEngine();
        managerT = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Maps", "components": [
            {"type": "MapManager"}]}})",
                                                 "maps.json");
        panelT = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "MapName", "active": false,
            "components": [{"type": "MapNamePanel", "mapNameSEED": "Label"}],
            "children": [{"name": "Label", "components": [{"type": "TextLabel"}]}]}})",
                                               "panel.json");
        engine->Spawn(managerT.get());
        screen = engine->Spawn(panelT.get());
        panel = screen->GetComponent<MapNamePanel>();
        label = screen->FindChild("Label")->GetComponent<engine::TextLabel>();
        ASSERT_NE(engine->Get<MapManager>(), nullptr);
    }
    // Returns a reference into the manager's map, so assigning to it changes the stored name
    // itself.
    std::string& Name() { return engine->Get<MapManager>()->GetMap().seed; }
    void Type(std::initializer_list<int> keys) {
        for (int k : keys) panel->KeyPressed(k);
    }

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> managerT, panelT;
    engine::GameObject* screen = nullptr;
    MapNamePanel* panel = nullptr;
    engine::TextLabel* label = nullptr;
};

TEST_F(MapNamePanelTest, AnEmptyNameShowsThePlaceholderWhichTheFirstKeyReplaces) {
    Name().clear();
    screen->SetActive(true);
    EXPECT_EQ(label->text, "________");
    // The codes of a and b, stored as capitals. The label then reads AB alone, without the
    // underscores.
    Type({97, 98});
    EXPECT_EQ(label->text, "AB");
    EXPECT_EQ(Name(), "AB");
}

TEST_F(MapNamePanelTest, AStoredNameIsShownAndEdited) {
    Name() = "ROCK";
    screen->SetActive(true);
    EXPECT_EQ(label->text, "ROCK");
    // Delete gives ROC, the space is kept at the end, and 122 (z) makes ROC Z.
    Type({8, 32, 122});
    EXPECT_EQ(Name(), "ROC Z");
    // 65 is the ASCII capital A; a letter has to arrive as its lower-case code.
    Type({65, 13, 200});  // other codes change nothing
    EXPECT_EQ(Name(), "ROC Z");
}

TEST_F(MapNamePanelTest, ANameStopsAtMaxSizeAndDeleteStopsAtEmpty) {
    Name().clear();
    screen->SetActive(true);
    // Codes 97 to 112, the sixteen letters a to p.
    for (int i = 0; i < 16; ++i) panel->KeyPressed(97 + i);
    EXPECT_EQ(Name(), "ABCDEFGHIJKLMNOP");
    Type({113, 32});  // a 17th letter, a 17th space
    EXPECT_EQ(Name(), "ABCDEFGHIJKLMNOP");
    // Sixteen deletes empty the name and the last four find nothing to remove.
    for (int i = 0; i < 20; ++i) panel->KeyPressed(8);
    EXPECT_EQ(Name(), "");
    EXPECT_EQ(label->text, "") << "the placeholder comes back only when the screen is next shown";
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_EQ(label->text, "________");
}

TEST_F(MapNamePanelTest, TheKeyboardsButtonsReachItThroughItsOperation) {
    Name().clear();
    screen->SetActive(true);
    // The text gives component, operation and argument; 114 is r.
    EXPECT_TRUE(engine->operations().Invoke(*engine, "MapNamePanel.KeyPressed(114)"));
    EXPECT_EQ(Name(), "R");
}

}  // namespace
