// The screens behind the main menu, in the game's own scene: which screen each button shows, the
// map and vehicle browsers (wrap-around, the level ends, the buy, lock and select buttons, the
// statistics bars in both layouts), purchases at and below the price, the sound sliders, the
// layout and font switch of Arabic, and the sign-in colours.
#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "languages/LanguageManager.h"
#include "languages/Localization.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/input/Input.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/io/Settings.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"
#include "platform/ui/MenuStack.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISystem.h"
#include "progress/CashManager.h"
#include "progress/PlayGamesScript.h"
#include "support/TestEngine.h"
#include "ui/LanguageChooser.h"
#include "ui/MapNameScreen.h"
#include "ui/MapScreen.h"
#include "ui/MutedLabel.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsRootScreen.h"
#include "ui/SoundScreen.h"
#include "ui/UIManager.h"
#include "ui/VehicleBars.h"
#include "ui/VehicleScreen.h"
#include "vehicle/PlayerController.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleManager.h"
#include "world/MapManager.h"
#include "world/MapNamePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Regolith::SettingsPanel;

// Opens the settings screens in the loaded game scene, calls the operations behind their buttons
// or presses keys, and compares labels, boxes and managers with what each step should give. SetUp
// builds an engine on an empty temporary directory and runs frames until sign-in and progress have
// settled, then keeps pointers to the managers the tests share. UseMaps and SetCoins replace the
// catalogue and the balance with known figures and have to run before the screen that shows them
// is opened. Open goes through the game manager as the main menu does, and Screens sums up in one
// string which panels are active.
class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions options;
        options.dataDir = data.path();
        options.language = "English";
        e = testing_support::MakeEngine(options);
        scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
        ASSERT_TRUE(scene);
        // The flag has to be stored before the scene is loaded, because the sign-in runs during
        // the first frames after that.
        if (offline) e->settings().SetInt(PlayGamesScript::kOfflineSetting, 1);
        e->settings().SetInt("GDPR", 0);  // the consent was given on an earlier start
        e->LoadScene(*scene);
        e->RunFrames(30);  // the game services answer the sign-in and the progress is merged
        gm = e->Get<Regolith::GameManager>();
        panel = e->FindObjectOfType<SettingsPanel>();
        maps = e->Get<MapManager>();
        vehicles = e->Get<VehicleManager>();
        ASSERT_TRUE(gm && panel && maps && vehicles && e->Get<CashManager>() && e->Get<AudioManager>());
    }

    /// Gives the catalogue COUNT maps (copies of the first, named Classic, City, Volcano, ...), none
    /// owned but level 0 of the first, with the prices 0, 100, 200, 400, 800.
    void UseMaps(int count) {
        // These are the last parts of localisation keys, not the texts shown: the key ending in
        // Vulcano reads "Volcano" in English. COUNT must be from 1 to 5, as there are five names
        // and the first map is used below.
        static const char* names[] = {"Classic", "City", "Vulcano", "Jungle", "Winter"};
        // A copy, taken before the list is cleared, since a reference to the first map would
        // dangle after that.
        Map model = maps->maps.front();
        maps->maps.clear();
        for (int i = 0; i < count; ++i) {
            Map m = model;
            m.index = i;
            m.mapName = std::string("Maps.Name.") + names[i];
            // The copy brings along what the first map owns, so ownership is wiped on every map
            // before level 0 of the first is given back below.
            m.owned = {};
            m.difficulty = 0;
            m.random = false;
            m.prices = {0, 100, 200, 400, 800};
            maps->maps.push_back(m);
        }
        maps->maps[0].owned[0] = true;
        // The browsed map and the map to play are separate indexes, and either could lie beyond a
        // shorter list, so both go back to the first.
        maps->index = 0;
        maps->mapToPlayIndex = 0;
    }

    /// Opens the menu screen MODE as the main menu's buttons do; the frame that opens it runs.
    void Open(int mode) {
        gm->Settings(mode);
        e->RunFrames(1);
    }

    // Reaches an exact balance through the manager's own operations: all the present coins are
    // spent, then COINS are added. A zero amount is skipped in both steps, so SetCoins(0) on an
    // empty balance calls neither.
    void SetCoins(int coins) {
        CashManager& cash = *e->Get<CashManager>();
        if (cash.GetCash() > 0) {
            ASSERT_TRUE(cash.Buy(cash.GetCash()));
        }
        if (coins > 0) cash.AddCash(coins);
        ASSERT_EQ(cash.GetCash(), coins);
    }

    SettingsRootScreen* root() const { return panel->Root(); }
    LanguageChooser* chooser() const { return panel->settingsMenuPanel.get()->GetComponent<LanguageChooser>(); }
    MapScreen* mapScreen() const { return panel->Maps(); }
    MapNameScreen* mapNameScreen() const { return panel->mapNamePanel.get()->GetComponent<MapNameScreen>(); }
    MapNamePanel* typing() const { return panel->mapNamePanel.get()->GetComponent<MapNamePanel>(); }
    VehicleScreen* vehicleScreen() const { return panel->Vehicles(); }
    SoundScreen* sound() const { return panel->Sound(); }
    engine::MenuStack* stack() const { return panel->Stack(); }
    // Looks at the object's own flag and not at its parents, so a button or layout inside a hidden
    // screen can still count as shown. The language tests rely on this when they read the vehicle
    // layouts from another screen.
    static bool Shown(const engine::ObjectLink& o) { return o.get() && o.get()->activeSelf(); }
    // Gives the text as drawn, which for Arabic is the shaped form and differs from the label's
    // text field. An unset link gives a marker that no test expects, so the check fails with a
    // readable message.
    static std::string Text(const engine::ComponentLink<engine::TextLabel>& l) {
        return l.get() ? l.get()->DrawnText() : "<no label>";
    }
    static bool Enabled(const engine::ComponentLink<engine::TextLabel>& l) { return l.get() && l.get()->enabled(); }
    static bool Enabled(const engine::ComponentLink<engine::UIImage>& l) { return l.get() && l.get()->enabled(); }
    // Needs a link that is set and a box on the same object; it has no fallback as Text has.
    static engine::RectTransform& Rect(const engine::ComponentLink<engine::UIImage>& image) {
        return *image.get()->gameObject().GetComponent<engine::RectTransform>();
    }

    /// The screens as a row: backdrop, settings root, map browser, map-name, vehicle browser,
    /// sound, credits, main menu; '1' shown, '0' hidden.
    std::string Screens() const {
        // The order of this list fixes the meaning of every row of digits in the tests. "10100000"
        // is the backdrop and the map browser, so a panel added anywhere but at the end shifts all
        // the expected rows.
        std::string row;
        for (const auto* p : {&stack()->backdrop, &panel->settingsMenuPanel, &panel->mapPanel, &panel->mapNamePanel,
                              &panel->vehiclePanel, &panel->audioPanel, &panel->creditsPanel, &panel->menuPanel})
            row += Shown(*p) ? '1' : '0';
        return row;
    }

    bool offline = false;  ///< the game-services profile is offline: sign-in fails (set before SetUp)
    // Declared before the engine and therefore destroyed after it, so the directory is still there
    // while the engine shuts down.
    testing_support::TempDir data;
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    Regolith::GameManager* gm = nullptr;
    SettingsPanel* panel = nullptr;
    MapManager* maps = nullptr;
    VehicleManager* vehicles = nullptr;
};

// ---------------------------------------------------------------- screens

TEST_F(SettingsPanelTest, EveryReferenceOfTheSceneIsSet) {
    // The outer ones (main menu, control captions) are taken from the canvas on the first frame.
    for (const auto* link :
         {&panel->menuPanel, &stack()->backdrop, &panel->settingsMenuPanel, &panel->mapPanel,
          &mapScreen()->mapBuyButton, &mapScreen()->mapSelectButton, &panel->mapNamePanel, &panel->vehiclePanel,
          &vehicleScreen()->vehicleBuyButton, &vehicleScreen()->vehicleSelectButton, &vehicleScreen()->rtl,
          &vehicleScreen()->ltr, &panel->audioPanel, &panel->creditsPanel})
        EXPECT_TRUE(link->get()) << link->path;
    // These links point to components and hold the object link inside, hence the longer way to the
    // path that a failure prints.
    for (const auto* link : {&root()->currentMap,
                             &root()->currentVehicle,
                             &root()->cashInMenuPanel,
                             &panel->fireButton,
                             &panel->jumpButton,
                             &panel->pauseButton,
                             &mapScreen()->mapName,
                             &mapScreen()->mapDifficulty,
                             &mapScreen()->mapPrice,
                             &mapScreen()->cashInMapPanel,
                             &mapScreen()->mapBuyText,
                             &mapScreen()->mapLockedText,
                             &mapScreen()->mapSelectText,
                             &typing()->mapNameSEED,
                             &mapNameScreen()->mapNameInMap,
                             &vehicleScreen()->vehicleName,
                             &vehicleScreen()->vehiclePrice,
                             &vehicleScreen()->cashInVehiclePanel,
                             &root()->achievementsButtonText,
                             &root()->leaderboardButtonText,
                             &root()->signInButtonText,
                             &root()->audioButtonText,
                             &root()->creditsText,
                             &root()->backText})
        EXPECT_TRUE(link->get()) << link->link.path;
    for (const auto* link :
         {&mapScreen()->mapImage, &mapScreen()->mapLockedIcon, &mapNameScreen()->mapNameImage,
          &vehicleScreen()->vehicleImage, &vehicleScreen()->vehicleSpeed, &vehicleScreen()->vehicleJump,
          &vehicleScreen()->vehicleFireRange, &vehicleScreen()->vehicleFireRate})
        EXPECT_TRUE(link->get()) << link->link.path;
    for (const auto* link : {&sound()->masterVolume, &sound()->musicVolume, &sound()->sfxVolume})
        EXPECT_TRUE(link->get()) << link->link.path;
}

// The operation is stored as a function of the panel, so one loop can run all the cases and name
// the one that fails.
struct ScreenCase {
    const char* what;
    std::function<void(SettingsPanel&)> show;
    const char* row;  // backdrop, root, map, map-name, vehicle, sound, credits, main menu
};

TEST_F(SettingsPanelTest, EachScreenOperationShowsItsScreenAlone) {
    // The credits are the one case without the backdrop: their row has a single 1, in the seventh
    // place, where the others begin with 1.
    const std::vector<ScreenCase> cases = {
        {"settings root", [](SettingsPanel& p) { p.ShowMenuPanel(); }, "11000000"},
        {"map browser", [](SettingsPanel& p) { p.ShowMapPanel(); }, "10100000"},
        {"map-name screen", [](SettingsPanel& p) { p.ShowMapNamePanel(); }, "10010000"},
        {"vehicle browser", [](SettingsPanel& p) { p.ShowVehiclePanel(); }, "10001000"},
        {"sound", [](SettingsPanel& p) { p.ShowAudioPanel(); }, "10000100"},
        {"credits", [](SettingsPanel& p) { p.ShowCreatorsPanel(); }, "00000010"},
    };
    for (const auto& c : cases) {
        // It also gives the cases the same starting point, the settings root, so a screen left
        // open by the case before cannot hide a mistake.
        Open(0);  // the main menu is hidden by the display whenever a settings screen opens
        c.show(*panel);
        EXPECT_EQ(Screens(), c.row) << c.what;
    }
}

TEST_F(SettingsPanelTest, TheMainMenusThreeButtonsOpenTheirScreensAndOtherModesNothing) {
    Open(1);
    EXPECT_EQ(Screens(), "10100000");
    EXPECT_EQ(gm->StateName(), "settings");
    Open(2);
    EXPECT_EQ(Screens(), "10001000");
    Open(0);
    EXPECT_EQ(Screens(), "11000000");
    // Modes outside 0 to 2 go to the panel directly, since the game manager's part is not in
    // question here; the root shown before has to stay.
    panel->OnSettings(3);
    panel->OnSettings(-1);
    EXPECT_EQ(Screens(), "11000000");
}

// The screens are a stack walked with the keys alone, from the main menu: a back (Escape) leaves
// the screen on top, with the focus on the button that opened it; the last one goes back to the
// main menu.
TEST_F(SettingsPanelTest, TheKeysWalkTheScreensAndEachBackFocusesTheButtonThatOpenedTheScreen) {
    // One press: a frame with the key down, then twenty with it up.
    auto key = [&](engine::Key k) {
        e->input().SetKey(k, true);
        e->RunFrames(1);
        e->input().SetKey(k, false);
        e->RunFrames(20);  // past the input delay of a screen that came up
    };
    auto focus = [&] {
        engine::UIButton* b = e->GetSystem<engine::UISystem>()->Focused();
        return b ? b->gameObject().name : std::string("(none)");
    };
    using engine::Key;
    ASSERT_EQ(gm->StateName(), "menu");
    ASSERT_EQ(focus(), "PlayButton");
    key(Key::Down);
    key(Key::Right);
    ASSERT_EQ(focus(), "SettingsButton");
    key(Key::Return);
    EXPECT_EQ(Screens(), "11000000");
    EXPECT_EQ(focus(), "SoundButton");
    key(Key::Return);
    EXPECT_EQ(Screens(), "10000100") << "the sound screen";
    key(Key::Escape);
    EXPECT_EQ(Screens(), "11000000");
    EXPECT_EQ(focus(), "SoundButton");

    // The order of the entries matters. A back returns the focus to the button that opened the
    // screen, so each path starts where the entry before it ended: Down and Left lead from Sound
    // to Credits, then Right and Down from Credits to the reset button.
    const struct {
        const char* what;
        std::vector<Key> to;  ///< from the button before
        const char* button;
        const char* row;  ///< with the screen open (the questions are not in the row)
    } opened[] = {
        {"credits", {Key::Down, Key::Left}, "CreditsButton", "00000010"},
        {"the reset question", {Key::Right, Key::Down}, "ResetProgressButton", "11000000"},
        {"the consent panel", {Key::Up, Key::Left, Key::Down}, "PrivacyButton", "11000000"},
    };
    for (const auto& o : opened) {
        for (Key k : o.to) key(k);
        ASSERT_EQ(focus(), o.button) << o.what;
        key(Key::Return);
        EXPECT_EQ(Screens(), o.row) << o.what;
        // The two questions leave the row of screens as it was, so the moved focus is what shows
        // that they opened.
        EXPECT_NE(focus(), o.button) << o.what << " has the keys";
        key(Key::Escape);
        EXPECT_EQ(Screens(), "11000000") << o.what;
        EXPECT_EQ(focus(), o.button) << "back from " << o.what;
        // The root alone is left on the stack. The next Escape takes that off too, which gives
        // depth 0 and the main menu.
        EXPECT_EQ(stack()->Depth(), 1) << o.what;
    }
    EXPECT_EQ(e->settings().GetInt("GDPR", 1), 0) << "Escape kept the answer given";

    key(Key::Escape);
    EXPECT_EQ(gm->StateName(), "menu");
    EXPECT_EQ(Screens(), "00000001");
    EXPECT_EQ(stack()->Depth(), 0);

    // The main menu's Maps and Vehicles open their browsers alone; back is the main menu.
    const struct {
        std::vector<Key> to;  ///< from the main menu's Play button
        const char* button;
        const char* row;
    } browsers[] = {{{Key::Down, Key::Left}, "MapsButton", "10100000"}, {{Key::Down}, "VehiclesButton", "10001000"}};
    // Unlike the paths above, both of these start at the Play button, because going back to the
    // main menu puts the focus there again; the first check of each round makes sure of it.
    for (const auto& b : browsers) {
        ASSERT_EQ(focus(), "PlayButton");
        for (Key k : b.to) key(k);
        ASSERT_EQ(focus(), b.button);
        key(Key::Return);
        EXPECT_EQ(Screens(), b.row) << b.button;
        EXPECT_EQ(gm->StateName(), "settings") << b.button;
        key(Key::Escape);
        EXPECT_EQ(gm->StateName(), "menu") << b.button;
        EXPECT_EQ(Screens(), "00000001") << b.button;
    }
}

// ---------------------------------------------------------------- map browser

TEST_F(SettingsPanelTest, MapsWrapAroundBothWays) {
    UseMaps(3);
    Open(1);
    EXPECT_EQ(Text(mapScreen()->mapName), "Classic");
    // From index 0 a step back lands on index 2, the last of the three maps.
    mapScreen()->PreviousMap();
    EXPECT_EQ(Text(mapScreen()->mapName), "Volcano");
    // Two steps on from index 2 give 0 and then 1, so the wrap forwards is crossed on the way to
    // City.
    mapScreen()->NextMap();
    mapScreen()->NextMap();
    EXPECT_EQ(Text(mapScreen()->mapName), "City");
    mapScreen()->NextMap();
    mapScreen()->NextMap();
    EXPECT_EQ(Text(mapScreen()->mapName), "Classic");
}

TEST_F(SettingsPanelTest, LevelsStopAtBeginnerAndExpert) {
    Open(1);
    mapScreen()->PrevDifficulty();
    EXPECT_EQ(Text(mapScreen()->mapDifficulty), "Beginner");
    // Four steps lead from level 0 to level 4; the other two must have no effect, neither wrapping
    // nor running past the last level.
    for (int i = 0; i < 6; ++i) mapScreen()->NextDifficulty();
    EXPECT_EQ(Text(mapScreen()->mapDifficulty), "Expert");
    EXPECT_EQ(maps->GetMap().difficulty, 4);
}

TEST_F(SettingsPanelTest, BuyLockAndSelectFollowTheOwnedLevels) {
    UseMaps(2);
    // 5000 covers the prices of all the levels, so what the buttons show in the cases below
    // depends on ownership and not on the balance.
    SetCoins(5000);
    // The caption and lock columns are compared only where the buy button is shown, so their
    // values in a row without it are just fillers.
    struct Case {
        const char* what;
        int map, level;
        bool buy, caption, lock, select;
        const char* price;
    };
    // A level can be bought once the level below it is owned, and level 0 has none below it. A
    // locked level still shows its buy button and price, with the lock in place of the caption,
    // and a price of 0 is shown as "0" while an owned level shows no price.
    const std::vector<Case> cases = {
        {"level 0 of the first map, always owned", 0, 0, false, false, false, true, ""},
        {"level 1, the level below owned", 0, 1, true, true, false, false, "100"},
        {"level 2 with level 1 not owned", 0, 2, true, false, true, false, "200"},
        {"level 0 of a map not owned", 1, 0, true, true, false, false, "0"},
    };
    Open(1);
    for (const auto& c : cases) {
        maps->index = c.map;
        maps->GetMap().difficulty = c.level;
        // The cases set the browsed map and level behind the screen's back, so it has to be told
        // to read them again.
        mapScreen()->ShowMapData();
        EXPECT_EQ(Shown(mapScreen()->mapBuyButton), c.buy) << c.what;
        EXPECT_EQ(Shown(mapScreen()->mapSelectButton), c.select) << c.what;
        if (c.buy) {
            EXPECT_EQ(Enabled(mapScreen()->mapBuyText), c.caption) << c.what;
            EXPECT_EQ(Enabled(mapScreen()->mapLockedIcon), c.lock) << c.what;
            EXPECT_EQ(Enabled(mapScreen()->mapLockedText), c.lock) << c.what;
        }
        EXPECT_EQ(Text(mapScreen()->mapPrice), c.price) << c.what;
        EXPECT_EQ(Text(mapScreen()->cashInMapPanel), "5000") << c.what;
    }
}

TEST_F(SettingsPanelTest, ABalanceEqualToThePriceBuysAndSelectsTheLevel) {
    UseMaps(1);
    // Level 1 costs exactly 100 in the catalogue of UseMaps, so the purchase leaves 0 and fails if
    // the comparison demands more than the price.
    SetCoins(100);
    Open(1);
    mapScreen()->NextDifficulty();
    mapScreen()->BuyMap();
    EXPECT_TRUE(maps->GetMap().owned[1]);
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 0);
    EXPECT_EQ(Text(mapScreen()->cashInMapPanel), "0");
    // An owned level has an empty price text, which also tells it from a level that costs 0.
    EXPECT_EQ(Text(mapScreen()->mapPrice), "");
    EXPECT_FALSE(Shown(mapScreen()->mapBuyButton));
    EXPECT_TRUE(Shown(mapScreen()->mapSelectButton));
    EXPECT_EQ(maps->GetMapToPlay().levelToPlay, 1) << "a bought level becomes the one to play";
}

TEST_F(SettingsPanelTest, APurchaseTheBalanceCannotPayChangesNothingAndFlashesTheBalance) {
    UseMaps(1);
    // One coin short of the 100 that level 1 costs, the closest balance that must still be
    // refused.
    SetCoins(99);
    Open(1);
    mapScreen()->NextDifficulty();
    engine::TextLabel* balance = mapScreen()->cashInMapPanel.get();
    // Copied before the attempt, since the flash overwrites the label's colour and the test needs
    // the original to compare with afterwards.
    const engine::Color own = balance->color;
    // Catches the log from here to the end of the flash: a refused purchase is ordinary play and
    // must log nothing at warning level or above.
    engine::LogCapture log;
    mapScreen()->BuyMap();
    EXPECT_FALSE(maps->GetMap().owned[1]);
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 99);
    EXPECT_TRUE(Shown(mapScreen()->mapBuyButton));
    EXPECT_EQ(balance->color, mapScreen()->refusedColor) << "the balance flashes at once";
    // No frame runs between the purchase and the colour check above, so the flash starts within
    // the call; fading back takes frames.
    e->RunFrames(60);
    EXPECT_EQ(balance->color, own) << "and is back in its own colour within a second";
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;

    // The vehicle browser refuses the same way.
    Open(2);
    vehicleScreen()->NextVehicle();
    // A guard for the rest of the test: if the shipped second vehicle cost 99 or less, the
    // purchase would succeed and no refusal would be seen.
    ASSERT_GT(vehicles->GetVehicle().price, 99);
    vehicleScreen()->BuyVehicle();
    EXPECT_FALSE(vehicles->GetVehicle().unlocked);
    EXPECT_EQ(vehicleScreen()->cashInVehiclePanel.get()->color, vehicleScreen()->refusedColor);
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 99);
}

TEST_F(SettingsPanelTest, SelectingAMapGoesBackToTheMainMenuAndTheGeneratedMapToItsNameScreen) {
    UseMaps(2);
    // The random flag is what sends the selection on to the map-name screen; the first map, left
    // without it, goes back to the main menu.
    maps->maps[1].random = true;
    // The map has to be owned, because a level that is not owned offers no select button.
    maps->maps[1].owned[0] = true;
    Open(1);
    mapScreen()->SelectMap();
    e->RunFrames(1);
    EXPECT_EQ(gm->StateName(), "menu");
    EXPECT_EQ(Text(root()->currentMap), "Classic");

    Open(1);
    mapScreen()->NextMap();
    mapScreen()->SelectMap();
    // Selecting the generated map already makes it the map to play, while the settings stay open
    // for its name.
    EXPECT_EQ(Screens(), "10010000");
    EXPECT_EQ(Text(mapNameScreen()->mapNameInMap), "City");
    EXPECT_EQ(maps->GetMapToPlayIndex(), 1);
}

// ---------------------------------------------------------------- vehicle browser

TEST_F(SettingsPanelTest, VehiclesWrapAroundBothWays) {
    const int count = vehicles->GetVehicleCount();
    // With a single vehicle both directions would lead back to the same card and the wrap would
    // not be seen.
    ASSERT_GE(count, 2);
    Open(2);
    const std::string first = Text(vehicleScreen()->vehicleName);
    vehicleScreen()->PreviousVehicle();
    EXPECT_EQ(vehicles->index, count - 1);
    vehicleScreen()->NextVehicle();
    EXPECT_EQ(vehicles->index, 0);
    EXPECT_EQ(Text(vehicleScreen()->vehicleName), first);
    // As many steps as there are vehicles make one full round, whatever the size of the catalogue.
    for (int i = 0; i < count; ++i) vehicleScreen()->NextVehicle();
    EXPECT_EQ(vehicles->index, 0);
}

// The browsed vehicle's name is localised, then shaped once more (diacritics, Western digits) in
// every language. On a label set right to left the first pass shapes it already: the second
// shapes the text again from reading order and never turns it back to front.
TEST_F(SettingsPanelTest, AnArabicVehicleNameIsDrawnShapedOnceWhateverTheLabelsFlag) {
    LocalizationTable& table = Localization::Table(*e);
    table.SetLanguage("Arabic");
    const std::string sleigh = table.Localize("Vehicles.Name.SantaClaus");
    // The expected text is shaped straight from the localised name in one pass, with the two
    // options the browser uses, so a second pass that turned it round would differ.
    const std::string drawn = engine::ArabicShaper::Shape(sleigh, true, false).Display();
    // Makes sure the chosen name really needs shaping; a word without the ligature would prove
    // much less.
    ASSERT_NE(drawn.find("\uFEFB"), std::string::npos) << "the lam-alef ligature, under a shadda";
    for (bool rightToLeft : {false, true}) {
        // Set before the browser opens, so that the card is filled with the flag already in force.
        vehicleScreen()->vehicleName.get()->rtl = rightToLeft;
        Open(2);
        // Searches by the drawn text for at most one round of the catalogue. If no card draws the
        // expected form the loop still ends, and the check of the vehicle's key below has to catch
        // it.
        for (int i = 0; i < vehicles->GetVehicleCount() && Text(vehicleScreen()->vehicleName) != drawn; ++i)
            vehicleScreen()->NextVehicle();
        EXPECT_EQ(vehicles->GetVehicle().vehicleName, "Vehicles.Name.SantaClaus") << "right to left: " << rightToLeft;
        // The text field keeps the name in reading order even though the label draws the shaped
        // form.
        EXPECT_EQ(vehicleScreen()->vehicleName.get()->text, sleigh);
    }
}

TEST_F(SettingsPanelTest, ABoughtVehicleStaysUnselectedUntilChosen) {
    Open(2);
    vehicleScreen()->NextVehicle();
    // The price comes from the shipped catalogue, so a change of prices does not break the test.
    const int price = vehicles->GetVehicle().price;
    // The screen is already open and its balance label is not refreshed here; the purchase goes by
    // the cash manager.
    SetCoins(price);
    EXPECT_TRUE(Shown(vehicleScreen()->vehicleBuyButton));
    EXPECT_EQ(Text(vehicleScreen()->vehiclePrice), std::to_string(price));
    vehicleScreen()->BuyVehicle();
    EXPECT_TRUE(vehicles->GetVehicle().unlocked);
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 0);
    EXPECT_FALSE(Shown(vehicleScreen()->vehicleBuyButton));
    EXPECT_TRUE(Shown(vehicleScreen()->vehicleSelectButton));
    EXPECT_EQ(Text(vehicleScreen()->vehiclePrice), "");
    // A bought map level becomes the one to play at once, but a bought vehicle does not: the first
    // stays chosen until SelectVehicle is called.
    EXPECT_EQ(vehicles->GetVehicleToPlayIndex(), 0);
    vehicleScreen()->SelectVehicle();
    e->RunFrames(1);
    EXPECT_EQ(vehicles->GetVehicleToPlayIndex(), 1);
    EXPECT_EQ(gm->StateName(), "menu");
    // Reads the stored setting as well, with -1 as a fallback that no vehicle index can equal.
    EXPECT_EQ(e->settings().GetInt("VehicleToPlay", -1), 1);
}

// One width and one x serve all four bars, because the templates used are extreme on every figure
// at once.
struct BarCase {
    const char* what;
    bool rightToLeft;
    const char* prefab;  ///< the template shown
    float width;         ///< every bar's width
    float x;             ///< every bar's x
};

TEST_F(SettingsPanelTest, TheStatisticsBarsStopAtTheCataloguesEndsAndGrowFromTheLayoutsEdge) {
    // Figures far beyond the catalogue's best and below its worst, on every bar.
    e->templates().Put("test/Best", testing_support::MakeTemplate(*e, R"({"version": 1, "root": {"name": "Best",
        "components": [{"type": "PlayerController", "m_MaxSpeed": 80, "m_JumpForce": 9000,
                        "m_ProjectileForce": 1000, "m_ProjectileRange": 1000, "fireRate": 0.001}]}})"));
    // The fire rate is the time between shots, so the worst template has the large value 5 where
    // the best has 0.001, while its other figures are all 0.
    e->templates().Put("test/Worst", testing_support::MakeTemplate(*e, R"({"version": 1, "root": {"name": "Worst",
        "components": [{"type": "PlayerController", "m_MaxSpeed": 0, "m_JumpForce": 0,
                        "m_ProjectileForce": 0, "m_ProjectileRange": 0, "fireRate": 5}]}})"));
    const float full = Regolith::VehicleBars::kFullWidth, shortest = Regolith::VehicleBars::kShortestWidth;
    // Left to right, x stays at -145 whatever the width. Right to left, x and width add up to 150,
    // so the bar grows the other way: one 100 wide would stand at x 50.
    const std::vector<BarCase> cases = {
        {"left to right, the best", false, "test/Best", full, -145},
        {"right to left, the best", true, "test/Best", full, 150 - full},
        {"left to right, the worst", false, "test/Worst", shortest, -145},
        {"right to left, the worst", true, "test/Worst", shortest, 150 - shortest},
    };
    Open(2);
    // A copy of the whole entry, put back at the end, because the loop overwrites the player
    // template in the catalogue the managers share.
    const Vehicle shown = vehicles->GetVehicle();
    for (const auto& c : cases) {
        // French stands for the left-to-right layout. The switch happens within the call, and the
        // next line checks that the layout followed before any bar is measured.
        Localization::Table(*e).SetLanguage(c.rightToLeft ? "Arabic" : "French");
        ASSERT_EQ(Shown(vehicleScreen()->rtl), c.rightToLeft) << c.what;
        engine::TemplateRef prefab;
        prefab.name = c.prefab;
        // The reference finds its template by name in this library, where the two test templates
        // were put above.
        prefab.library = &e->templates();
        vehicles->GetVehicle().playerPrefab = prefab;
        // Taken before the card is filled, since showing a vehicle may change a bar's width and x
        // but not its height or y.
        const float heightBefore = Rect(vehicleScreen()->vehicleSpeed).size().y;
        const float yBefore = Rect(vehicleScreen()->vehicleJump).anchoredPosition.y;
        vehicleScreen()->ShowVehicleData();
        const engine::ComponentLink<engine::UIImage>* bars[] = {
            &vehicleScreen()->vehicleSpeed, &vehicleScreen()->vehicleJump, &vehicleScreen()->vehicleFireRange,
            &vehicleScreen()->vehicleFireRate};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(Rect(*bars[i]).size().x, c.width) << c.what << ", bar " << i;
            EXPECT_FLOAT_EQ(Rect(*bars[i]).anchoredPosition.x, c.x) << c.what << ", bar " << i;
        }
        EXPECT_FLOAT_EQ(Rect(vehicleScreen()->vehicleSpeed).size().y, heightBefore) << "the height stays";
        EXPECT_FLOAT_EQ(Rect(vehicleScreen()->vehicleJump).anchoredPosition.y, yBefore) << "y stays";
    }
    vehicles->GetVehicle() = shown;
}

// The card of each vehicle of the shipped catalogue, beside the controller that really drives it
// (its player template, spawned as a game spawns it): on each bar, a vehicle that is better at it
// has the longer bar, equal figures have equal bars, the weakest shows a short bar and the best a
// full one.
TEST_F(SettingsPanelTest, EachCardBarOrdersTheCatalogueByTheFigureThatDrivesPlay) {
    struct Card {
        std::string name;
        float figure[4];  ///< speed, jump force, shot speed, seconds between shots (less is better)
        float width[4];
    };
    // Pins the size of the shipped catalogue, so an added or removed vehicle makes someone look at
    // this test again.
    ASSERT_EQ(vehicles->GetVehicleCount(), 11);
    Open(2);
    std::vector<Card> cards;
    for (int i = 0; i < vehicles->GetVehicleCount(); ++i) {
        vehicles->index = i;
        vehicleScreen()->ShowVehicleData();
        const Vehicle& v = vehicles->GetVehicle();
        // The figures are read from a spawned vehicle and not from its template, so whatever
        // spawning does to them is included.
        engine::GameObject* driven = e->Spawn(v.playerPrefab.get());
        ASSERT_NE(driven, nullptr) << v.vehicleName;
        const PlayerController* c = driven->GetComponent<PlayerController>();
        ASSERT_NE(c, nullptr) << v.vehicleName;
        // The card reads the very figures the driven vehicle has.
        const std::optional<VehicleStats> shown = Regolith::VehicleBars::StatsOf(v);
        ASSERT_TRUE(shown) << v.vehicleName;
        // Exact comparison is right here: the card has to pass on the same stored numbers, with no
        // arithmetic between.
        EXPECT_EQ(shown->speed, c->m_MaxSpeed) << v.vehicleName;
        EXPECT_EQ(shown->jump, c->m_JumpForce) << v.vehicleName;
        EXPECT_EQ(shown->firePower, c->m_ProjectileForce) << v.vehicleName;
        EXPECT_EQ(shown->fireRange, c->m_ProjectileRange) << v.vehicleName;
        EXPECT_EQ(shown->fireRate, c->fireRate) << v.vehicleName;
        // The widths have to be copied now, because the next vehicle resizes the same four bars.
        // The third figure is the projectile range; the projectile force is compared above but has
        // no bar in this test.
        cards.push_back(
            {v.vehicleName,
             {c->m_MaxSpeed, c->m_JumpForce, c->m_ProjectileRange, c->fireRate},
             {Rect(vehicleScreen()->vehicleSpeed).size().x, Rect(vehicleScreen()->vehicleJump).size().x,
              Rect(vehicleScreen()->vehicleFireRange).size().x, Rect(vehicleScreen()->vehicleFireRate).size().x}});
        // Removes the vehicle before the next one is spawned, so they do not pile up in the scene.
        e->Destroy(driven);
    }
    const char* barNames[] = {"speed", "jump", "fire range", "fire rate"};
    for (int bar = 0; bar < 4; ++bar) {
        // Larger is better on every figure but the time between shots.
        auto better = [&](const Card& a, const Card& b) {
            return bar == 3 ? a.figure[bar] < b.figure[bar] : a.figure[bar] > b.figure[bar];
        };
        // Starting values outside the range of real widths, so the first card replaces both.
        float shortest = 1e9f, longest = 0.0f;
        for (const Card& a : cards) {
            shortest = std::min(shortest, a.width[bar]);
            longest = std::max(longest, a.width[bar]);
            // Each pair is met in both orders, so testing the better side is enough. A card also
            // meets itself, which falls into the equal branch and passes.
            for (const Card& b : cards) {
                if (better(a, b)) {
                    // Strictly longer: two vehicles with different figures must not end up with
                    // the same bar, as would happen if both were cut off at one end of the scale.
                    EXPECT_GT(a.width[bar], b.width[bar]) << barNames[bar] << ": " << a.name << " " << a.figure[bar]
                                                          << " against " << b.name << " " << b.figure[bar];
                } else if (a.figure[bar] == b.figure[bar]) {
                    EXPECT_FLOAT_EQ(a.width[bar], b.width[bar]) << barNames[bar] << ": " << a.name << ", " << b.name;
                }
            }
        }
        // Some shipped vehicle has to reach each end, so the scale spans exactly what the
        // catalogue holds.
        EXPECT_FLOAT_EQ(shortest, Regolith::VehicleBars::kShortestWidth) << barNames[bar];
        EXPECT_FLOAT_EQ(longest, Regolith::VehicleBars::kFullWidth) << barNames[bar];
    }
}

// ---------------------------------------------------------------- sound

TEST_F(SettingsPanelTest, TheSlidersShowEachChannelsStoredVolumeAndMovingOneSetsItsChannel) {
    AudioManager& audio = *e->Get<AudioManager>();
    // Three different levels, so a slider tied to the wrong channel shows a wrong number.
    audio.SetMasterVolume(-3);
    audio.SetMusicVolume(-20);
    audio.SetSFXVolume(-35);
    Open(0);
    panel->ShowAudioPanel();
    EXPECT_FLOAT_EQ(sound()->masterVolume.get()->value, -3);
    EXPECT_FLOAT_EQ(sound()->musicVolume.get()->value, -20);
    EXPECT_FLOAT_EQ(sound()->sfxVolume.get()->value, -35);
    // Filling the sliders could report a change back to the mixer; this checks that the stored
    // level survives it.
    EXPECT_FLOAT_EQ(audio.GetMusicVolume(), -20) << "showing the screen changes no volume";

    // Moving the slider must reach the audio manager and the stored setting at once, with no frame
    // run, and leave the two other channels alone.
    sound()->musicVolume.get()->SetValue(-12);
    EXPECT_FLOAT_EQ(audio.GetMusicVolume(), -12);
    EXPECT_FLOAT_EQ(e->settings().GetFloat("MusicVolume", 0), -12);
    EXPECT_FLOAT_EQ(audio.GetMasterVolume(), -3);
    EXPECT_FLOAT_EQ(audio.GetSFXVolume(), -35);
}

// Each slider's lowest stop is silence at the mixer and reads as muted inside its track; the
// stop above it plays as it always did, and the step buttons and a drag reach both.
TEST_F(SettingsPanelTest, EachSlidersLowestStopMutesItsChannelAndSaysSo) {
    const engine::AudioMixer& mixer = e->GetSystem<engine::AudioSystem>()->mixer();
    // The slider is given as a pointer to a member, so one loop can apply the same steps to three
    // fields of the screen. The parameter is the key under which the level is stored.
    const struct {
        const char* what;
        int channel;
        engine::ComponentLink<engine::UISlider> SoundScreen::*slider;
        engine::AudioGroup group;
        const char* parameter;
    } channels[] = {
        {"master", AudioManager::MASTER, &SoundScreen::masterVolume, engine::AudioGroup::Master, "MasterVolume"},
        {"music", AudioManager::MUSIC, &SoundScreen::musicVolume, engine::AudioGroup::Music, "MusicVolume"},
        {"effects", AudioManager::SFX, &SoundScreen::sfxVolume, engine::AudioGroup::SFX, "SFXVolume"},
    };
    Open(0);
    panel->ShowAudioPanel();
    for (const auto& c : channels) {
        engine::UISlider& slider = *(sound()->*c.slider).get();
        std::vector<MutedLabel*> labels;
        for (MutedLabel* l : slider.gameObject().GetComponentsInChildren<MutedLabel>(true))
            if (l->channel == c.channel) labels.push_back(l);
        // The labels were filtered by channel, so a label placed in the wrong slider leaves this
        // list empty.
        ASSERT_EQ(labels.size(), 1u) << c.what << ": one muted label inside the slider";
        const engine::TextLabel& word = *labels[0]->GetComponent<engine::TextLabel>();
        // Reads the stored level anew on every call. The fallback of 99 lies far outside the
        // sliders' range, so a missing key cannot pass for a level.
        auto level = [&] { return e->settings().GetFloat(c.parameter, 99); };

        for (int i = 0; i < 7; ++i) sound()->StepVolume(c.channel, -5);  // 0 dB down to -35 dB
        e->RunFrames(1);
        EXPECT_EQ(level(), -35.0f) << c.what;
        // Decibels become a gain as 10 to the power of dB / 20: -35 dB gives about 0.0178, quiet
        // but not silent.
        EXPECT_NEAR(mixer.GroupGain(c.group), std::pow(10.0f, -35.0f / 20.0f), 1e-6f) << c.what;
        EXPECT_FALSE(word.enabled()) << c.what << " plays: no muted word";

        // From -35 the step leads to -40, the left end of the track. What is stored there is the
        // mixer's silence level and the gain is exactly 0, not the 0.01 that -40 dB would give.
        sound()->StepVolume(c.channel, -5);  // the lowest stop
        e->RunFrames(1);
        EXPECT_EQ(slider.normalizedValue(), 0.0f) << c.what << ": the handle at the left end";
        EXPECT_EQ(level(), engine::AudioMixer::kSilenceDb) << c.what;
        EXPECT_EQ(mixer.GroupGain(c.group), 0.0f) << c.what << " is silent";
        EXPECT_TRUE(word.enabled()) << c.what;
        EXPECT_EQ(word.text, "Muted") << c.what;

        sound()->StepVolume(c.channel, -5);  // no further
        EXPECT_EQ(mixer.GroupGain(c.group), 0.0f) << c.what;
        // From the muted stop one step up has to land on -35 again, so the step counts from the
        // slider's end and not from the stored silence level.
        sound()->StepVolume(c.channel, 5);  // the next stop, as before
        e->RunFrames(1);
        EXPECT_EQ(level(), -35.0f) << c.what;
        EXPECT_NEAR(mixer.GroupGain(c.group), std::pow(10.0f, -35.0f / 20.0f), 1e-6f) << c.what;
        EXPECT_FALSE(word.enabled()) << c.what;

        // A drag is imitated by turning a position on the track, 0 to 1, into a value; it must
        // mute just as the step buttons do.
        slider.SetValue(slider.ValueAt(0.0f));  // dragged to the left end
        e->RunFrames(1);
        EXPECT_EQ(mixer.GroupGain(c.group), 0.0f) << c.what;
        EXPECT_TRUE(word.enabled()) << c.what;
        // The track spans 40 dB, from -40 to 0, so one fortieth of it is 1 dB and the level
        // becomes -39.
        slider.SetValue(slider.ValueAt(1.0f / 40.0f));  // one decibel up: audible again
        EXPECT_EQ(level(), -39.0f) << c.what;
        EXPECT_GT(mixer.GroupGain(c.group), 0.0f) << c.what;
        // Back to the right end, 0 dB, so that a channel turned down does not affect the rows
        // after it.
        slider.SetValue(slider.ValueAt(1.0f));
    }
}

TEST_F(SettingsPanelTest, TheSoundScreenShowsAStoredMutedLevelAsMutedInTheCurrentLanguage) {
    AudioManager& audio = *e->Get<AudioManager>();
    // Stored before the screen opens, so the slider and its word have to be right from the stored
    // level alone, without a move of the handle.
    audio.SetMusicVolume(engine::AudioMixer::kSilenceDb);
    audio.SetSFXVolume(-25);
    Localization::Table(*e).SetLanguage("German");
    Open(0);
    panel->ShowAudioPanel();
    e->RunFrames(1);
    // The position is compared, not the value, because the stored silence level need not be a
    // number on the track.
    EXPECT_EQ(sound()->musicVolume.get()->normalizedValue(), 0.0f) << "the lowest stop";
    // Keyed by channel, so two labels with the same channel would fall together and the count
    // below would come out short of three.
    std::map<int, const engine::TextLabel*> words;
    for (MutedLabel* l : panel->audioPanel.get()->GetComponentsInChildren<MutedLabel>(true))
        words[l->channel] = l->GetComponent<engine::TextLabel>();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_TRUE(words[AudioManager::MUSIC]->enabled());
    // The word follows the language set before the screen opened, here German.
    EXPECT_EQ(words[AudioManager::MUSIC]->text, "Stumm");
    EXPECT_FALSE(words[AudioManager::SFX]->enabled());
    EXPECT_FALSE(words[AudioManager::MASTER]->enabled());
    EXPECT_FLOAT_EQ(sound()->sfxVolume.get()->value, -25);
}

// ---------------------------------------------------------------- language and sign-in

TEST_F(SettingsPanelTest, ArabicThenFrenchSwitchesTheLayoutAndTheFontOfTheShownLabels) {
    Open(2);  // the vehicle browser is shown, the sound screen hidden
    LocalizationTable& table = Localization::Table(*e);
    // No frame runs between this call and the checks, so the layout, the fonts and the panel's own
    // note of the language have to change within it.
    table.SetLanguage("Arabic");
    EXPECT_TRUE(Shown(vehicleScreen()->rtl));
    EXPECT_FALSE(Shown(vehicleScreen()->ltr));
    EXPECT_EQ(vehicleScreen()->vehicleName.get()->font.path, "Arabic");
    EXPECT_EQ(panel->fireButton.get()->font.path, "Arabic");
    EXPECT_EQ(root()->audioButtonText.get()->font.path, "European") << "a hidden screen's label keeps its font";
    EXPECT_EQ(panel->language, "Arabic");

    // The way back matters as much: a label that was shown in Arabic must get the European font
    // again, not keep what the last switch gave it.
    table.SetLanguage("French");
    EXPECT_FALSE(Shown(vehicleScreen()->rtl));
    EXPECT_TRUE(Shown(vehicleScreen()->ltr));
    EXPECT_EQ(vehicleScreen()->vehicleName.get()->font.path, "European");
    EXPECT_EQ(panel->fireButton.get()->font.path, "European");
    EXPECT_EQ(panel->language, "French");
}

TEST_F(SettingsPanelTest, MovingTheLanguageCursorChangesNoLanguageOnlyApplyingDoes) {
    LanguageManager* languages = e->Get<LanguageManager>();
    ASSERT_NE(languages, nullptr);
    Open(0);
    LocalizationTable& table = Localization::Table(*e);
    // Stays -1 if the list has no Arabic. The check below asks for at least 1, so that reaching it
    // takes a real move of the cursor from the first entry.
    int arabic = -1;
    for (size_t i = 0; i < languages->languages.size(); ++i)
        if (languages->languages[i].language == "Arabic") arabic = static_cast<int>(i);
    ASSERT_GE(arabic, 1);
    // The cursor starts at entry 0, so its index is also the number of steps to Arabic.
    for (int i = 0; i < arabic; ++i) chooser()->NextLanguage();
    EXPECT_EQ(table.language(), "English");
    EXPECT_EQ(Text(chooser()->languageText),
              engine::ArabicShaper::Shape(languages->languages[static_cast<size_t>(arabic)].name).Display())
        << "a right-to-left name is shaped";
    EXPECT_EQ(chooser()->languageText.get()->font.path, "Arabic") << "each language's name in its own font";
    EXPECT_EQ(chooser()->languageFlag.get()->sprite.path, languages->languages[static_cast<size_t>(arabic)].flag.path);
    // The vehicle layouts are the visible sign of a language change, and browsing the names must
    // not touch them.
    EXPECT_FALSE(Shown(vehicleScreen()->rtl));

    chooser()->ChangeLanguage();
    EXPECT_EQ(table.language(), "Arabic");
    EXPECT_TRUE(Shown(vehicleScreen()->rtl));
    // The same holds after applying: the cursor moves to the neighbour and shows its name in that
    // language's font, while the game stays in Arabic.
    chooser()->PrevLanguage();
    EXPECT_EQ(table.language(), "Arabic");
    EXPECT_EQ(chooser()->languageText.get()->font.path, "European");
}

TEST_F(SettingsPanelTest, AnEmptyTranslationShowsTheEnglishTextLeftToRight) {
    engine::TextLabel* label = root()->currentMap.get();
    // Set to the wrong direction beforehand, so the check at the end proves that Localize turned
    // it off.
    label->rtl = true;
    // Test.Empty has a key and an English text but an empty Arabic cell. The direction has to
    // follow the text really shown, English here, and not the current language.
    Localization::Table(*e).ReadSheet("Key,English,Arabic\nTest.Empty,Plain,\nTest.Full,Full,\xd9\x86\xd8\xb5\n",
                                      "test.csv");
    Localization::Table(*e).SetLanguage("Arabic");
    panel->Localize(label, "Test.Empty");
    EXPECT_EQ(label->text, "Plain");
    EXPECT_FALSE(label->rtl);
}

TEST_F(SettingsPanelTest, SignedInTheServicesCaptionsAreRed) {
    // The frames run in SetUp were enough for the services to answer, so the captions are already
    // due in the signed-in colour when the screen opens.
    ASSERT_TRUE(PlayGamesScript::IsAuthenticated(*e));
    Open(0);
    EXPECT_EQ(root()->achievementsButtonText.get()->color, SettingsRootScreen::kSignedInColor);
    EXPECT_EQ(root()->leaderboardButtonText.get()->color, SettingsRootScreen::kSignedInColor);
    // The sign-in event recolours them whenever an attempt succeeds.
    root()->achievementsButtonText.get()->color = SettingsRootScreen::kSignedOutColor;
    // The colour was spoilt by hand on the line above, so the event itself has to repaint it,
    // without the screen being opened again.
    e->Get<PlayGamesScript>()->signInEvent.Raise();
    EXPECT_EQ(root()->achievementsButtonText.get()->color, SettingsRootScreen::kSignedInColor);
}

// The same fixture with game services that refuse the sign-in, for the tests that need a player
// who is not signed in.
class OfflineSettingsPanelTest : public SettingsPanelTest {
public:
    void SetUp() override {
        // Has to come before the base class sets up, as that is where the flag is read and stored
        // ahead of loading the scene.
        offline = true;
        SettingsPanelTest::SetUp();
    }
};

TEST_F(OfflineSettingsPanelTest, AFailedSignInLeavesTheServicesCaptionsGrey) {
    ASSERT_FALSE(PlayGamesScript::IsAuthenticated(*e));
    Open(0);
    EXPECT_EQ(root()->achievementsButtonText.get()->color, SettingsRootScreen::kSignedOutColor);
    EXPECT_EQ(root()->leaderboardButtonText.get()->color, SettingsRootScreen::kSignedOutColor);
    // Asks again by hand, as the button would, after the attempt made at the start has already
    // failed; a second refusal must not colour the captions either.
    root()->SignIn();
    e->RunFrames(30);  // the answer comes in a later frame
    EXPECT_EQ(root()->achievementsButtonText.get()->color, SettingsRootScreen::kSignedOutColor);
    EXPECT_EQ(root()->leaderboardButtonText.get()->color, SettingsRootScreen::kSignedOutColor);
}

TEST_F(SettingsPanelTest, TheSettingsRootShowsTheChoicesAndTheBalance) {
    // The balance is set before the screen opens, so the label must pick it up on opening. The map
    // and vehicle are what an empty data directory starts with.
    SetCoins(1234);
    Open(0);
    EXPECT_EQ(Text(root()->cashInMenuPanel), "1234");
    EXPECT_EQ(Text(root()->currentMap), "Classic");
    EXPECT_EQ(Text(root()->currentVehicle), "Regolith");
}

// ---------------------------------------------------------------- map-name screen

TEST_F(SettingsPanelTest, TheKeyboardTypesTheNameAndItsSpaceBarTypesRatherThanPresses) {
    UseMaps(2);
    // The name screen belongs to a generated map, and it has to be owned to be selected, so the
    // second map is given both.
    maps->maps[1].random = true;
    maps->maps[1].owned[0] = true;
    Open(1);
    mapScreen()->NextMap();
    mapScreen()->SelectMap();
    e->RunFrames(30);  // past the panel's input delay
    auto key = [&](engine::Key k) {
        e->input().SetKey(k, true);
        e->RunFrames(1);
        e->input().SetKey(k, false);
        e->RunFrames(1);
    };
    // Typing R, O, space, K, X and then Backspace leaves "RO K": the space is kept inside the name
    // and Backspace takes just the last letter.
    key(engine::Key::R);
    key(engine::Key::O);
    key(engine::Key::Space);
    key(engine::Key::K);
    key(engine::Key::X);
    key(engine::Key::Backspace);
    // The name is stored as the map's seed while it is typed, before anything confirms it.
    EXPECT_EQ(maps->maps[1].seed, "RO K");
    EXPECT_EQ(Text(typing()->mapNameSEED), "RO K");
    EXPECT_EQ(gm->StateName(), "settings") << "the space bar did not press the focused Play button";
    // Return is not a character of the name, so it reaches the focused button and the game goes on
    // to its countdown.
    key(engine::Key::Return);
    EXPECT_EQ(gm->StateName(), "countdown") << "Return presses it";
}

}  // namespace
