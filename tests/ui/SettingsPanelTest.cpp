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
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "progress/CashManager.h"
#include "progress/PlayGamesScript.h"
#include "support/TestEngine.h"
#include "ui/MutedLabel.h"
#include "ui/SettingsPanel.h"
#include "ui/UIManager.h"
#include "ui/VehicleBars.h"
#include "vehicle/PlayerController.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleManager.h"
#include "world/MapManager.h"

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

class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions options;
        options.dataDir = data.path();
        options.language = "English";
        e = testing_support::MakeEngine(options);
        scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
        ASSERT_TRUE(scene);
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
        static const char* names[] = {"Classic", "City", "Vulcano", "Jungle", "Winter"};
        Map model = maps->maps.front();
        maps->maps.clear();
        for (int i = 0; i < count; ++i) {
            Map m = model;
            m.index = i;
            m.mapName = std::string("Maps.Name.") + names[i];
            m.owned = {};
            m.difficulty = 0;
            m.random = false;
            m.prices = {0, 100, 200, 400, 800};
            maps->maps.push_back(m);
        }
        maps->maps[0].owned[0] = true;
        maps->index = 0;
        maps->mapToPlayIndex = 0;
    }

    void SetCoins(int coins) {
        CashManager& cash = *e->Get<CashManager>();
        if (cash.GetCash() > 0) {
            ASSERT_TRUE(cash.Buy(cash.GetCash()));
        }
        if (coins > 0) cash.AddCash(coins);
        ASSERT_EQ(cash.GetCash(), coins);
    }

    static bool Shown(const engine::ObjectLink& o) { return o.get() && o.get()->activeSelf(); }
    static std::string Text(const engine::ComponentLink<engine::TextLabel>& l) {
        return l.get() ? l.get()->DrawnText() : "<no label>";
    }
    static bool Enabled(const engine::ComponentLink<engine::TextLabel>& l) { return l.get() && l.get()->enabled(); }
    static bool Enabled(const engine::ComponentLink<engine::UIImage>& l) { return l.get() && l.get()->enabled(); }
    static engine::RectTransform& Rect(const engine::ComponentLink<engine::UIImage>& image) {
        return *image.get()->gameObject().GetComponent<engine::RectTransform>();
    }

    /// The screens as a row: backdrop, settings root, map browser, map-name, vehicle browser,
    /// sound, credits, main menu; '1' shown, '0' hidden.
    std::string Screens() const {
        std::string row;
        for (const auto* p : {&panel->background, &panel->settingsMenuPanel, &panel->mapPanel, &panel->mapNamePanel,
                              &panel->vehiclePanel, &panel->audioPanel, &panel->creditsPanel, &panel->menuPanel})
            row += Shown(*p) ? '1' : '0';
        return row;
    }

    bool offline = false;  ///< the game-services profile is offline: sign-in fails (set before SetUp)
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
         {&panel->menuPanel, &panel->background, &panel->settingsMenuPanel, &panel->mapPanel, &panel->mapBuyButton,
          &panel->mapSelectButton, &panel->mapNamePanel, &panel->vehiclePanel, &panel->vehicleBuyButton,
          &panel->vehicleSelectButton, &panel->rtl, &panel->ltr, &panel->audioPanel, &panel->creditsPanel})
        EXPECT_TRUE(link->get()) << link->path;
    for (const auto* link : {&panel->currentMap,
                             &panel->currentVehicle,
                             &panel->cashInMenuPanel,
                             &panel->fireButton,
                             &panel->jumpButton,
                             &panel->pauseButton,
                             &panel->mapName,
                             &panel->mapDifficulty,
                             &panel->mapPrice,
                             &panel->cashInMapPanel,
                             &panel->mapBuyText,
                             &panel->mapLockedText,
                             &panel->mapSelectText,
                             &panel->mapNameSEED,
                             &panel->mapNameInMap,
                             &panel->vehicleName,
                             &panel->vehiclePrice,
                             &panel->cashInVehiclePanel,
                             &panel->achievementsButtonText,
                             &panel->leaderboardButtonText,
                             &panel->signInButtonText,
                             &panel->audioButtonText,
                             &panel->creditsText,
                             &panel->backText})
        EXPECT_TRUE(link->get()) << link->link.path;
    for (const auto* link :
         {&panel->mapImage, &panel->mapLockedIcon, &panel->mapNameImage, &panel->vehicleImage, &panel->vehicleSpeed,
          &panel->vehicleJump, &panel->vehicleFireRange, &panel->vehicleFireRate})
        EXPECT_TRUE(link->get()) << link->link.path;
    for (const auto* link : {&panel->masterVolume, &panel->musicVolume, &panel->sfxVolume})
        EXPECT_TRUE(link->get()) << link->link.path;
}

struct ScreenCase {
    const char* what;
    std::function<void(SettingsPanel&)> show;
    const char* row;  // backdrop, root, map, map-name, vehicle, sound, credits, main menu
};

TEST_F(SettingsPanelTest, EachScreenOperationShowsItsScreenAlone) {
    const std::vector<ScreenCase> cases = {
        {"settings root", [](SettingsPanel& p) { p.ShowMenuPanel(); }, "11000000"},
        {"map browser", [](SettingsPanel& p) { p.ShowMapPanel(); }, "10100000"},
        {"map-name screen", [](SettingsPanel& p) { p.ShowMapNamePanel(); }, "10010000"},
        {"vehicle browser", [](SettingsPanel& p) { p.ShowVehiclePanel(); }, "10001000"},
        {"sound", [](SettingsPanel& p) { p.ShowAudioPanel(); }, "10000100"},
        {"credits", [](SettingsPanel& p) { p.ShowCreatorsPanel(); }, "00000010"},
    };
    for (const auto& c : cases) {
        gm->Settings(0);  // the main menu is hidden by the display whenever a settings screen opens
        c.show(*panel);
        EXPECT_EQ(Screens(), c.row) << c.what;
    }
}

TEST_F(SettingsPanelTest, TheMainMenusThreeButtonsOpenTheirScreensAndOtherModesNothing) {
    gm->Settings(1);
    EXPECT_EQ(Screens(), "10100000");
    EXPECT_EQ(gm->StateName(), "settings");
    gm->Settings(2);
    EXPECT_EQ(Screens(), "10001000");
    gm->Settings(0);
    EXPECT_EQ(Screens(), "11000000");
    panel->OnSettings(3);
    panel->OnSettings(-1);
    EXPECT_EQ(Screens(), "11000000");
}

// ---------------------------------------------------------------- map browser

TEST_F(SettingsPanelTest, MapsWrapAroundBothWays) {
    UseMaps(3);
    gm->Settings(1);
    EXPECT_EQ(Text(panel->mapName), "Classic");
    panel->PreviousMap();
    EXPECT_EQ(Text(panel->mapName), "Volcano");
    panel->NextMap();
    panel->NextMap();
    EXPECT_EQ(Text(panel->mapName), "City");
    panel->NextMap();
    panel->NextMap();
    EXPECT_EQ(Text(panel->mapName), "Classic");
}

TEST_F(SettingsPanelTest, LevelsStopAtBeginnerAndExpert) {
    gm->Settings(1);
    panel->PrevDifficulty();
    EXPECT_EQ(Text(panel->mapDifficulty), "Beginner");
    for (int i = 0; i < 6; ++i) panel->NextDifficulty();
    EXPECT_EQ(Text(panel->mapDifficulty), "Expert");
    EXPECT_EQ(maps->GetMap().difficulty, 4);
}

TEST_F(SettingsPanelTest, BuyLockAndSelectFollowTheOwnedLevels) {
    UseMaps(2);
    SetCoins(5000);
    struct Case {
        const char* what;
        int map, level;
        bool buy, caption, lock, select;
        const char* price;
    };
    const std::vector<Case> cases = {
        {"level 0 of the first map, always owned", 0, 0, false, false, false, true, ""},
        {"level 1, the level below owned", 0, 1, true, true, false, false, "100"},
        {"level 2 with level 1 not owned", 0, 2, true, false, true, false, "200"},
        {"level 0 of a map not owned", 1, 0, true, true, false, false, "0"},
    };
    gm->Settings(1);
    for (const auto& c : cases) {
        maps->index = c.map;
        maps->GetMap().difficulty = c.level;
        panel->ShowMapData();
        EXPECT_EQ(Shown(panel->mapBuyButton), c.buy) << c.what;
        EXPECT_EQ(Shown(panel->mapSelectButton), c.select) << c.what;
        if (c.buy) {
            EXPECT_EQ(Enabled(panel->mapBuyText), c.caption) << c.what;
            EXPECT_EQ(Enabled(panel->mapLockedIcon), c.lock) << c.what;
            EXPECT_EQ(Enabled(panel->mapLockedText), c.lock) << c.what;
        }
        EXPECT_EQ(Text(panel->mapPrice), c.price) << c.what;
        EXPECT_EQ(Text(panel->cashInMapPanel), "5000") << c.what;
    }
}

TEST_F(SettingsPanelTest, ABalanceEqualToThePriceBuysAndSelectsTheLevel) {
    UseMaps(1);
    SetCoins(100);
    gm->Settings(1);
    panel->NextDifficulty();
    panel->BuyMap();
    EXPECT_TRUE(maps->GetMap().owned[1]);
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 0);
    EXPECT_EQ(Text(panel->cashInMapPanel), "0");
    EXPECT_EQ(Text(panel->mapPrice), "");
    EXPECT_FALSE(Shown(panel->mapBuyButton));
    EXPECT_TRUE(Shown(panel->mapSelectButton));
    EXPECT_EQ(maps->GetMapToPlay().levelToPlay, 1) << "a bought level becomes the one to play";
}

TEST_F(SettingsPanelTest, APurchaseTheBalanceCannotPayChangesNothingAndFlashesTheBalance) {
    UseMaps(1);
    SetCoins(99);
    gm->Settings(1);
    panel->NextDifficulty();
    engine::TextLabel* balance = panel->cashInMapPanel.get();
    const engine::Color own = balance->color;
    engine::LogCapture log;
    panel->BuyMap();
    EXPECT_FALSE(maps->GetMap().owned[1]);
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 99);
    EXPECT_TRUE(Shown(panel->mapBuyButton));
    EXPECT_EQ(balance->color, panel->refusedColor) << "the balance flashes at once";
    e->RunFrames(60);
    EXPECT_EQ(balance->color, own) << "and is back in its own colour within a second";
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;

    // The vehicle browser refuses the same way.
    gm->Settings(2);
    panel->NextVehicle();
    ASSERT_GT(vehicles->GetVehicle().price, 99);
    panel->BuyVehicle();
    EXPECT_FALSE(vehicles->GetVehicle().unlocked);
    EXPECT_EQ(panel->cashInVehiclePanel.get()->color, panel->refusedColor);
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 99);
}

TEST_F(SettingsPanelTest, SelectingAMapGoesBackToTheMainMenuAndTheGeneratedMapToItsNameScreen) {
    UseMaps(2);
    maps->maps[1].random = true;
    maps->maps[1].owned[0] = true;
    gm->Settings(1);
    panel->SelectMap();
    EXPECT_EQ(gm->StateName(), "menu");
    EXPECT_EQ(Text(panel->currentMap), "Classic");

    gm->Settings(1);
    panel->NextMap();
    panel->SelectMap();
    EXPECT_EQ(Screens(), "10010000");
    EXPECT_EQ(Text(panel->mapNameInMap), "City");
    EXPECT_EQ(maps->GetMapToPlayIndex(), 1);
}

// ---------------------------------------------------------------- vehicle browser

TEST_F(SettingsPanelTest, VehiclesWrapAroundBothWays) {
    const int count = vehicles->GetVehicleCount();
    ASSERT_GE(count, 2);
    gm->Settings(2);
    const std::string first = Text(panel->vehicleName);
    panel->PreviousVehicle();
    EXPECT_EQ(vehicles->index, count - 1);
    panel->NextVehicle();
    EXPECT_EQ(vehicles->index, 0);
    EXPECT_EQ(Text(panel->vehicleName), first);
    for (int i = 0; i < count; ++i) panel->NextVehicle();
    EXPECT_EQ(vehicles->index, 0);
}

// The browsed vehicle's name is localised, then shaped once more (diacritics, Western digits) in
// every language. On a label set right to left the first pass shapes it already: the second
// shapes the text again from reading order and never turns it back to front.
TEST_F(SettingsPanelTest, AnArabicVehicleNameIsDrawnShapedOnceWhateverTheLabelsFlag) {
    LocalizationTable& table = Localization::Table(*e);
    table.SetLanguage("Arabic");
    const std::string sleigh = table.Localize("Vehicles.Name.SantaClaus");
    const std::string drawn = engine::ArabicShaper::Shape(sleigh, true, false).Display();
    ASSERT_NE(drawn.find("\uFEFB"), std::string::npos) << "the lam-alef ligature, under a shadda";
    for (bool rightToLeft : {false, true}) {
        panel->vehicleName.get()->rtl = rightToLeft;
        gm->Settings(2);
        for (int i = 0; i < vehicles->GetVehicleCount() && Text(panel->vehicleName) != drawn; ++i) panel->NextVehicle();
        EXPECT_EQ(vehicles->GetVehicle().vehicleName, "Vehicles.Name.SantaClaus") << "right to left: " << rightToLeft;
        EXPECT_EQ(panel->vehicleName.get()->text, sleigh);
    }
}

TEST_F(SettingsPanelTest, ABoughtVehicleStaysUnselectedUntilChosen) {
    gm->Settings(2);
    panel->NextVehicle();
    const int price = vehicles->GetVehicle().price;
    SetCoins(price);
    EXPECT_TRUE(Shown(panel->vehicleBuyButton));
    EXPECT_EQ(Text(panel->vehiclePrice), std::to_string(price));
    panel->BuyVehicle();
    EXPECT_TRUE(vehicles->GetVehicle().unlocked);
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), 0);
    EXPECT_FALSE(Shown(panel->vehicleBuyButton));
    EXPECT_TRUE(Shown(panel->vehicleSelectButton));
    EXPECT_EQ(Text(panel->vehiclePrice), "");
    EXPECT_EQ(vehicles->GetVehicleToPlayIndex(), 0);
    panel->SelectVehicle();
    EXPECT_EQ(vehicles->GetVehicleToPlayIndex(), 1);
    EXPECT_EQ(gm->StateName(), "menu");
    EXPECT_EQ(e->settings().GetInt("VehicleToPlay", -1), 1);
}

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
    e->templates().Put("test/Worst", testing_support::MakeTemplate(*e, R"({"version": 1, "root": {"name": "Worst",
        "components": [{"type": "PlayerController", "m_MaxSpeed": 0, "m_JumpForce": 0,
                        "m_ProjectileForce": 0, "m_ProjectileRange": 0, "fireRate": 5}]}})"));
    const float full = Regolith::VehicleBars::kFullWidth, shortest = Regolith::VehicleBars::kShortestWidth;
    const std::vector<BarCase> cases = {
        {"left to right, the best", false, "test/Best", full, -145},
        {"right to left, the best", true, "test/Best", full, 150 - full},
        {"left to right, the worst", false, "test/Worst", shortest, -145},
        {"right to left, the worst", true, "test/Worst", shortest, 150 - shortest},
    };
    gm->Settings(2);
    const Vehicle shown = vehicles->GetVehicle();
    for (const auto& c : cases) {
        Localization::Table(*e).SetLanguage(c.rightToLeft ? "Arabic" : "French");
        ASSERT_EQ(Shown(panel->rtl), c.rightToLeft) << c.what;
        engine::TemplateRef prefab;
        prefab.name = c.prefab;
        prefab.library = &e->templates();
        vehicles->GetVehicle().playerPrefab = prefab;
        const float heightBefore = Rect(panel->vehicleSpeed).size().y;
        const float yBefore = Rect(panel->vehicleJump).anchoredPosition.y;
        panel->ShowVehicleData();
        const engine::ComponentLink<engine::UIImage>* bars[] = {&panel->vehicleSpeed, &panel->vehicleJump,
                                                                &panel->vehicleFireRange, &panel->vehicleFireRate};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(Rect(*bars[i]).size().x, c.width) << c.what << ", bar " << i;
            EXPECT_FLOAT_EQ(Rect(*bars[i]).anchoredPosition.x, c.x) << c.what << ", bar " << i;
        }
        EXPECT_FLOAT_EQ(Rect(panel->vehicleSpeed).size().y, heightBefore) << "the height stays";
        EXPECT_FLOAT_EQ(Rect(panel->vehicleJump).anchoredPosition.y, yBefore) << "y stays";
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
    ASSERT_EQ(vehicles->GetVehicleCount(), 11);
    gm->Settings(2);
    std::vector<Card> cards;
    for (int i = 0; i < vehicles->GetVehicleCount(); ++i) {
        vehicles->index = i;
        panel->ShowVehicleData();
        const Vehicle& v = vehicles->GetVehicle();
        engine::GameObject* driven = e->Spawn(v.playerPrefab.get());
        ASSERT_NE(driven, nullptr) << v.vehicleName;
        const PlayerController* c = driven->GetComponent<PlayerController>();
        ASSERT_NE(c, nullptr) << v.vehicleName;
        // The card reads the very figures the driven vehicle has.
        const std::optional<VehicleStats> shown = Regolith::VehicleBars::StatsOf(v);
        ASSERT_TRUE(shown) << v.vehicleName;
        EXPECT_EQ(shown->speed, c->m_MaxSpeed) << v.vehicleName;
        EXPECT_EQ(shown->jump, c->m_JumpForce) << v.vehicleName;
        EXPECT_EQ(shown->firePower, c->m_ProjectileForce) << v.vehicleName;
        EXPECT_EQ(shown->fireRange, c->m_ProjectileRange) << v.vehicleName;
        EXPECT_EQ(shown->fireRate, c->fireRate) << v.vehicleName;
        cards.push_back({v.vehicleName,
                         {c->m_MaxSpeed, c->m_JumpForce, c->m_ProjectileRange, c->fireRate},
                         {Rect(panel->vehicleSpeed).size().x, Rect(panel->vehicleJump).size().x,
                          Rect(panel->vehicleFireRange).size().x, Rect(panel->vehicleFireRate).size().x}});
        e->Destroy(driven);
    }
    const char* barNames[] = {"speed", "jump", "fire range", "fire rate"};
    for (int bar = 0; bar < 4; ++bar) {
        // Larger is better on every figure but the time between shots.
        auto better = [&](const Card& a, const Card& b) {
            return bar == 3 ? a.figure[bar] < b.figure[bar] : a.figure[bar] > b.figure[bar];
        };
        float shortest = 1e9f, longest = 0.0f;
        for (const Card& a : cards) {
            shortest = std::min(shortest, a.width[bar]);
            longest = std::max(longest, a.width[bar]);
            for (const Card& b : cards) {
                if (better(a, b)) {
                    EXPECT_GT(a.width[bar], b.width[bar]) << barNames[bar] << ": " << a.name << " " << a.figure[bar]
                                                          << " against " << b.name << " " << b.figure[bar];
                } else if (a.figure[bar] == b.figure[bar]) {
                    EXPECT_FLOAT_EQ(a.width[bar], b.width[bar]) << barNames[bar] << ": " << a.name << ", " << b.name;
                }
            }
        }
        EXPECT_FLOAT_EQ(shortest, Regolith::VehicleBars::kShortestWidth) << barNames[bar];
        EXPECT_FLOAT_EQ(longest, Regolith::VehicleBars::kFullWidth) << barNames[bar];
    }
}

// ---------------------------------------------------------------- sound

TEST_F(SettingsPanelTest, TheSlidersShowEachChannelsStoredVolumeAndMovingOneSetsItsChannel) {
    AudioManager& audio = *e->Get<AudioManager>();
    audio.SetMasterVolume(-3);
    audio.SetMusicVolume(-20);
    audio.SetSFXVolume(-35);
    gm->Settings(0);
    panel->ShowAudioPanel();
    EXPECT_FLOAT_EQ(panel->masterVolume.get()->value, -3);
    EXPECT_FLOAT_EQ(panel->musicVolume.get()->value, -20);
    EXPECT_FLOAT_EQ(panel->sfxVolume.get()->value, -35);
    EXPECT_FLOAT_EQ(audio.GetMusicVolume(), -20) << "showing the screen changes no volume";

    panel->musicVolume.get()->SetValue(-12);
    EXPECT_FLOAT_EQ(audio.GetMusicVolume(), -12);
    EXPECT_FLOAT_EQ(e->settings().GetFloat("MusicVolume", 0), -12);
    EXPECT_FLOAT_EQ(audio.GetMasterVolume(), -3);
    EXPECT_FLOAT_EQ(audio.GetSFXVolume(), -35);
}

// Each slider's lowest stop is silence at the mixer and reads as muted inside its track; the
// stop above it plays as it always did, and the step buttons and a drag reach both.
TEST_F(SettingsPanelTest, EachSlidersLowestStopMutesItsChannelAndSaysSo) {
    const engine::AudioMixer& mixer = e->GetSystem<engine::AudioSystem>()->mixer();
    const struct {
        const char* what;
        int channel;
        engine::ComponentLink<engine::UISlider> SettingsPanel::*slider;
        engine::AudioGroup group;
        const char* parameter;
    } channels[] = {
        {"master", AudioManager::MASTER, &SettingsPanel::masterVolume, engine::AudioGroup::Master, "MasterVolume"},
        {"music", AudioManager::MUSIC, &SettingsPanel::musicVolume, engine::AudioGroup::Music, "MusicVolume"},
        {"effects", AudioManager::SFX, &SettingsPanel::sfxVolume, engine::AudioGroup::SFX, "SFXVolume"},
    };
    gm->Settings(0);
    panel->ShowAudioPanel();
    for (const auto& c : channels) {
        engine::UISlider& slider = *(panel->*c.slider).get();
        std::vector<MutedLabel*> labels;
        for (MutedLabel* l : slider.gameObject().GetComponentsInChildren<MutedLabel>(true))
            if (l->channel == c.channel) labels.push_back(l);
        ASSERT_EQ(labels.size(), 1u) << c.what << ": one muted label inside the slider";
        const engine::TextLabel& word = *labels[0]->GetComponent<engine::TextLabel>();
        auto level = [&] { return e->settings().GetFloat(c.parameter, 99); };

        for (int i = 0; i < 7; ++i) panel->StepVolume(c.channel, -5);  // 0 dB down to -35 dB
        e->RunFrames(1);
        EXPECT_EQ(level(), -35.0f) << c.what;
        EXPECT_NEAR(mixer.GroupGain(c.group), std::pow(10.0f, -35.0f / 20.0f), 1e-6f) << c.what;
        EXPECT_FALSE(word.enabled()) << c.what << " plays: no muted word";

        panel->StepVolume(c.channel, -5);  // the lowest stop
        e->RunFrames(1);
        EXPECT_EQ(slider.normalizedValue(), 0.0f) << c.what << ": the handle at the left end";
        EXPECT_EQ(level(), engine::AudioMixer::kSilenceDb) << c.what;
        EXPECT_EQ(mixer.GroupGain(c.group), 0.0f) << c.what << " is silent";
        EXPECT_TRUE(word.enabled()) << c.what;
        EXPECT_EQ(word.text, "Muted") << c.what;

        panel->StepVolume(c.channel, -5);  // no further
        EXPECT_EQ(mixer.GroupGain(c.group), 0.0f) << c.what;
        panel->StepVolume(c.channel, 5);  // the next stop, as before
        e->RunFrames(1);
        EXPECT_EQ(level(), -35.0f) << c.what;
        EXPECT_NEAR(mixer.GroupGain(c.group), std::pow(10.0f, -35.0f / 20.0f), 1e-6f) << c.what;
        EXPECT_FALSE(word.enabled()) << c.what;

        slider.SetValue(slider.ValueAt(0.0f));  // dragged to the left end
        e->RunFrames(1);
        EXPECT_EQ(mixer.GroupGain(c.group), 0.0f) << c.what;
        EXPECT_TRUE(word.enabled()) << c.what;
        slider.SetValue(slider.ValueAt(1.0f / 40.0f));  // one decibel up: audible again
        EXPECT_EQ(level(), -39.0f) << c.what;
        EXPECT_GT(mixer.GroupGain(c.group), 0.0f) << c.what;
        slider.SetValue(slider.ValueAt(1.0f));
    }
}

TEST_F(SettingsPanelTest, TheSoundScreenShowsAStoredMutedLevelAsMutedInTheCurrentLanguage) {
    AudioManager& audio = *e->Get<AudioManager>();
    audio.SetMusicVolume(engine::AudioMixer::kSilenceDb);
    audio.SetSFXVolume(-25);
    Localization::Table(*e).SetLanguage("German");
    gm->Settings(0);
    panel->ShowAudioPanel();
    e->RunFrames(1);
    EXPECT_EQ(panel->musicVolume.get()->normalizedValue(), 0.0f) << "the lowest stop";
    std::map<int, const engine::TextLabel*> words;
    for (MutedLabel* l : panel->audioPanel.get()->GetComponentsInChildren<MutedLabel>(true))
        words[l->channel] = l->GetComponent<engine::TextLabel>();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_TRUE(words[AudioManager::MUSIC]->enabled());
    EXPECT_EQ(words[AudioManager::MUSIC]->text, "Stumm");
    EXPECT_FALSE(words[AudioManager::SFX]->enabled());
    EXPECT_FALSE(words[AudioManager::MASTER]->enabled());
    EXPECT_FLOAT_EQ(panel->sfxVolume.get()->value, -25);
}

// ---------------------------------------------------------------- language and sign-in

TEST_F(SettingsPanelTest, ArabicThenFrenchSwitchesTheLayoutAndTheFontOfTheShownLabels) {
    gm->Settings(2);  // the vehicle browser is shown, the sound screen hidden
    LocalizationTable& table = Localization::Table(*e);
    table.SetLanguage("Arabic");
    EXPECT_TRUE(Shown(panel->rtl));
    EXPECT_FALSE(Shown(panel->ltr));
    EXPECT_EQ(panel->vehicleName.get()->font.path, "Arabic");
    EXPECT_EQ(panel->fireButton.get()->font.path, "Arabic");
    EXPECT_EQ(panel->audioButtonText.get()->font.path, "European") << "a hidden screen's label keeps its font";
    EXPECT_EQ(panel->language, "Arabic");

    table.SetLanguage("French");
    EXPECT_FALSE(Shown(panel->rtl));
    EXPECT_TRUE(Shown(panel->ltr));
    EXPECT_EQ(panel->vehicleName.get()->font.path, "European");
    EXPECT_EQ(panel->fireButton.get()->font.path, "European");
    EXPECT_EQ(panel->language, "French");
}

TEST_F(SettingsPanelTest, MovingTheLanguageCursorChangesNoLanguageOnlyApplyingDoes) {
    LanguageManager* languages = e->Get<LanguageManager>();
    ASSERT_NE(languages, nullptr);
    gm->Settings(0);
    LocalizationTable& table = Localization::Table(*e);
    int arabic = -1;
    for (size_t i = 0; i < languages->languages.size(); ++i)
        if (languages->languages[i].language == "Arabic") arabic = static_cast<int>(i);
    ASSERT_GE(arabic, 1);
    for (int i = 0; i < arabic; ++i) panel->NextLanguage();
    EXPECT_EQ(table.language(), "English");
    EXPECT_EQ(Text(panel->languageText),
              engine::ArabicShaper::Shape(languages->languages[static_cast<size_t>(arabic)].name).Display())
        << "a right-to-left name is shaped";
    EXPECT_EQ(panel->languageText.get()->font.path, "Arabic") << "each language's name in its own font";
    EXPECT_EQ(panel->languageFlag.get()->sprite.path, languages->languages[static_cast<size_t>(arabic)].flag.path);
    EXPECT_FALSE(Shown(panel->rtl));

    panel->ChangeLanguage();
    EXPECT_EQ(table.language(), "Arabic");
    EXPECT_TRUE(Shown(panel->rtl));
    panel->PrevLanguage();
    EXPECT_EQ(table.language(), "Arabic");
    EXPECT_EQ(panel->languageText.get()->font.path, "European");
}

TEST_F(SettingsPanelTest, AnEmptyTranslationShowsTheEnglishTextLeftToRight) {
    engine::TextLabel* label = panel->currentMap.get();
    label->rtl = true;
    Localization::Table(*e).ReadSheet("Key,English,Arabic\nTest.Empty,Plain,\nTest.Full,Full,\xd9\x86\xd8\xb5\n",
                                      "test.csv");
    Localization::Table(*e).SetLanguage("Arabic");
    panel->Localize(label, "Test.Empty");
    EXPECT_EQ(label->text, "Plain");
    EXPECT_FALSE(label->rtl);
}

TEST_F(SettingsPanelTest, SignedInTheServicesCaptionsAreRed) {
    ASSERT_TRUE(PlayGamesScript::IsAuthenticated(*e));
    gm->Settings(0);
    EXPECT_EQ(panel->achievementsButtonText.get()->color, SettingsPanel::kSignedInColor);
    EXPECT_EQ(panel->leaderboardButtonText.get()->color, SettingsPanel::kSignedInColor);
    // The sign-in event recolours them whenever an attempt succeeds.
    panel->achievementsButtonText.get()->color = SettingsPanel::kSignedOutColor;
    e->Get<PlayGamesScript>()->signInEvent.Raise();
    EXPECT_EQ(panel->achievementsButtonText.get()->color, SettingsPanel::kSignedInColor);
}

class OfflineSettingsPanelTest : public SettingsPanelTest {
public:
    void SetUp() override {
        offline = true;
        SettingsPanelTest::SetUp();
    }
};

TEST_F(OfflineSettingsPanelTest, AFailedSignInLeavesTheServicesCaptionsGrey) {
    ASSERT_FALSE(PlayGamesScript::IsAuthenticated(*e));
    gm->Settings(0);
    EXPECT_EQ(panel->achievementsButtonText.get()->color, SettingsPanel::kSignedOutColor);
    EXPECT_EQ(panel->leaderboardButtonText.get()->color, SettingsPanel::kSignedOutColor);
    panel->SignIn();
    e->RunFrames(30);  // the answer comes in a later frame
    EXPECT_EQ(panel->achievementsButtonText.get()->color, SettingsPanel::kSignedOutColor);
    EXPECT_EQ(panel->leaderboardButtonText.get()->color, SettingsPanel::kSignedOutColor);
}

TEST_F(SettingsPanelTest, TheSettingsRootShowsTheChoicesAndTheBalance) {
    SetCoins(1234);
    gm->Settings(0);
    EXPECT_EQ(Text(panel->cashInMenuPanel), "1234");
    EXPECT_EQ(Text(panel->currentMap), "Classic");
    EXPECT_EQ(Text(panel->currentVehicle), "Regolith");
}

// ---------------------------------------------------------------- map-name screen

TEST_F(SettingsPanelTest, TheKeyboardTypesTheNameAndItsSpaceBarTypesRatherThanPresses) {
    UseMaps(2);
    maps->maps[1].random = true;
    maps->maps[1].owned[0] = true;
    gm->Settings(1);
    panel->NextMap();
    panel->SelectMap();
    e->RunFrames(30);  // past the panel's input delay
    auto key = [&](engine::Key k) {
        e->input().SetKey(k, true);
        e->RunFrames(1);
        e->input().SetKey(k, false);
        e->RunFrames(1);
    };
    key(engine::Key::R);
    key(engine::Key::O);
    key(engine::Key::Space);
    key(engine::Key::K);
    key(engine::Key::X);
    key(engine::Key::Backspace);
    EXPECT_EQ(maps->maps[1].seed, "RO K");
    EXPECT_EQ(Text(panel->mapNameSEED), "RO K");
    EXPECT_EQ(gm->StateName(), "settings") << "the space bar did not press the focused Play button";
    key(engine::Key::Return);
    EXPECT_EQ(gm->StateName(), "countdown") << "Return presses it";
}

}  // namespace
