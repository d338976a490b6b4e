// "Reset progress" in the game's own scene, with the keyboard: the settings' button asks first,
// with Cancel focused; Escape and Cancel change nothing; the question's reset button starts the
// progress over (coins, owned maps and vehicles, records) and leaves every other setting, and the
// next start finds the new progress. Leaving the settings closes the question unanswered.
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"
#include "progress/CashManager.h"
#include "progress/CustomData.h"
#include "progress/GameData.h"
#include "support/TestEngine.h"
#include "ui/ResetPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsRootScreen.h"
#include "vehicle/VehicleManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Drives the reset question by key presses in the loaded game scene and compares the managers, the
// saved record and the settings store before and after. SetUp writes a progress record and a
// settings file into a temporary directory before it builds an engine, so the progress comes from
// disk as on an ordinary start. Ask brings the question up, Key answers it, and the small readers
// below report what is shown, focused or saved. The directory outlives an engine, so a test can
// call Start again and see what the next start of the game finds.
class ResetPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        CustomData record;
        // The counter starts at 7 so that the reset test can tell a counter that goes on from one
        // that begins again.
        record.updated = 7;
        record.coins = 5000;
        for (int level = 0; level < 3; ++level) {
            // Levels 0, 1 and 2 get 1000, 2000 and 3000, so the level 2 chosen in the settings
            // below is one the record covers.
            record.maps[0].levels[static_cast<size_t>(level)].SetData(true, true, 1000 * (level + 1));
            record.maps[0].levels[static_cast<size_t>(level)].SetStageTimeRecord(1, 40);
        }
        record.maps[1].levels[0].SetUnlocked(true);
        record.vehicles[1].unlocked = record.vehicles[2].unlocked = true;
        record.vehicles[2].highScore = 3000;
        ASSERT_TRUE(engine::WriteFileAtomic(data.File("GameData.json"), record.ToText()));
        // The choices of vehicle 2 and level 2 rest on what the record above unlocks, and a reset
        // has to bring both to 0. GDPR, KeyHint and MusicVolume are there to come through it
        // unchanged.
        nlohmann::json settings = {{"version", 1},
                                   {"values",
                                    {{"GDPR", 0},
                                     {"IsFirstTime", 0},
                                     {"KeyHint", 0},
                                     {"MapToPlay", 0},
                                     {"MapLevelToPlay", 2},
                                     {"VehicleToPlay", 2},
                                     {"MusicVolume", {{"float", -12.0}}}}}};
        ASSERT_TRUE(engine::WriteFileAtomic(data.File("settings.json"), settings.dump()));
        Start();
    }
    // The console log is switched off in Start and is shared by the whole process, so it has to
    // come back on for the tests that run afterwards.
    void TearDown() override {
        e.reset();
        engine::Log::SetConsoleEnabled(true);
    }

    void Start() {
        // The old engine is gone before the new one opens the same directory. Pointers and
        // references taken from it are dead from here on; gm is fetched again below, and a test
        // has to fetch its managers again too.
        e.reset();
        testing_support::TestEngineOptions options;
        options.dataDir = data.path();
        options.language = "English";
        e = testing_support::MakeEngine(options);
        engine::Log::SetConsoleEnabled(false);
        scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
        ASSERT_TRUE(scene);
        e->LoadScene(*scene);
        e->RunFrames(30);
        gm = e->Get<Regolith::GameManager>();
        ASSERT_TRUE(gm && e->Get<GameData>() && e->Get<CashManager>() && e->Get<MapManager>() &&
                    e->Get<VehicleManager>());
    }

    // One frame with the key down and one with it up, so that a second call with the same key
    // counts as a new press.
    void Key(engine::Key key) {
        e->input().SetKey(key, true);
        e->RunFrames(1);
        e->input().SetKey(key, false);
        e->RunFrames(1);
    }
    /// The settings root, and the question from its reset button.
    void Ask() {
        // A second Ask in the same test finds the settings still open and goes straight to the
        // button.
        if (gm->StateName() != "settings") gm->Settings(0);
        e->RunFrames(2);
        ASSERT_TRUE(e->uiClick("ResetProgressButton"));
        e->RunFrames(20);  // the question takes keys a moment after it comes up
        ASSERT_TRUE(Question()) << "asked";
    }
    bool Question() const {
        auto* p = e->FindObjectOfType<ResetPanel>();
        return p && p->IsShown();
    }
    std::string Focused() const {
        engine::UIButton* b = e->GetSystem<engine::UISystem>()->Focused();
        return b ? b->gameObject().name : "";
    }
    // Reads the saved file through the record's own parser, so that a test can compare whole
    // records. A file that cannot be read goes in as an empty text, and the parser's reason is
    // printed if it refuses.
    CustomData OnDisk() const {
        CustomData d;
        std::string why;
        EXPECT_TRUE(CustomData::FromText(engine::ReadFile(data.File("GameData.json")).value_or(""), d, why)) << why;
        return d;
    }
    std::string CoinsShown() const {
        auto* panel = e->FindObjectOfType<Regolith::SettingsPanel>();
        return panel && panel->Root() ? panel->Root()->cashInMenuPanel.get()->text : "";
    }

    testing_support::TempDir data;
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    Regolith::GameManager* gm = nullptr;
};

TEST_F(ResetPanelTest, EscapeAndCancelChangeNothingAndCancelHasTheFocus) {
    ASSERT_EQ(e->Get<CashManager>()->GetCash(), 5000);
    ASSERT_EQ(e->Get<VehicleManager>()->vehicleToPlayIndex, 2);
    // The whole text is kept, so a save that altered nothing but the counter would show as well.
    const std::string before = engine::ReadFile(data.File("GameData.json")).value_or("");
    Ask();
    EXPECT_EQ(Focused(), "ResetCancelButton");
    EXPECT_TRUE(e->input().IsCaptured()) << "the settings beneath hear nothing";
    Key(engine::Key::Escape);
    EXPECT_FALSE(Question());
    EXPECT_EQ(gm->StateName(), "settings") << "Escape closed the question only";
    Ask();
    Key(engine::Key::Return);  // on Cancel
    EXPECT_FALSE(Question());
    Ask();
    // Moves to the reset button and back, so that Return falls on Cancel after the focus has
    // travelled.
    Key(engine::Key::Right);
    EXPECT_EQ(Focused(), "ResetConfirmButton");
    Key(engine::Key::Left);
    Key(engine::Key::Return);
    EXPECT_FALSE(Question());
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 5000);
    EXPECT_EQ(e->Get<VehicleManager>()->vehicleToPlayIndex, 2);
    EXPECT_EQ(engine::ReadFile(data.File("GameData.json")).value_or(""), before) << "nothing was saved";
}

TEST_F(ResetPanelTest, TheResetButtonStartsTheProgressOverAndKeepsEveryOtherSetting) {
    Ask();
    Key(engine::Key::Right);
    Key(engine::Key::Return);
    EXPECT_FALSE(Question());
    EXPECT_EQ(gm->StateName(), "settings");
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 0);
    EXPECT_EQ(CoinsShown(), "0") << "the settings root shows the new balance";
    MapManager& maps = *e->Get<MapManager>();
    VehicleManager& vehicles = *e->Get<VehicleManager>();
    EXPECT_EQ(maps.mapToPlayIndex, 0);
    EXPECT_EQ(maps.GetMapToPlay().levelToPlay, 0) << "the chosen level is not owned any more";
    EXPECT_FALSE(maps.maps[0].owned[1]);
    EXPECT_FALSE(maps.maps[1].owned[0]);
    EXPECT_EQ(vehicles.vehicleToPlayIndex, 0);
    EXPECT_FALSE(vehicles.vehicles[2].unlocked);
    e->RunFrames(10);  // the save goes through the game services
    CustomData expected;
    const CustomData saved = OnDisk();
    EXPECT_GT(saved.updated, 7u) << "the save counter goes on";
    // The number of saves is not fixed, so the counter is copied over and all the rest must equal
    // a newly built record.
    expected.updated = saved.updated;
    EXPECT_EQ(saved, expected) << "no coins, nothing owned, no records";

    Start();
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 0) << "the next start finds the new progress";
    EXPECT_EQ(e->Get<VehicleManager>()->vehicleToPlayIndex, 0);
    // The fallbacks in these reads differ from the expected values (1 against 0 here), so a key
    // that was lost fails the check instead of passing by its default.
    EXPECT_EQ(e->settings().GetInt("GDPR", 1), 0) << "the consent stays";
    EXPECT_EQ(e->settings().GetInt("KeyHint", 1), 0);
    EXPECT_FLOAT_EQ(e->settings().GetFloat("MusicVolume", 0.0f), -12.0f);
    EXPECT_EQ(e->settings().GetInt("VehicleToPlay", -1), 0);
    EXPECT_EQ(e->settings().GetInt("MapLevelToPlay", -1), 0);
}

TEST_F(ResetPanelTest, LeavingTheSettingsClosesTheQuestionUnanswered) {
    Ask();
    gm->Menu();
    e->RunFrames(2);
    EXPECT_FALSE(Question());
    EXPECT_FALSE(e->input().IsCaptured());
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 5000);
    // Opening the settings again shows that the question was dropped, not merely hidden along with
    // its screen.
    gm->Settings(0);
    e->RunFrames(2);
    EXPECT_FALSE(Question()) << "not back with the settings";
}

}  // namespace
