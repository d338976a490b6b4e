// The screens behind the main menu as drawn in the game's own scene, in English and in Arabic:
// every text fits its box and every box the box it sits on, for every map at every level, every
// vehicle, the sound screen, the map-name screen with the longest name, and every line of the
// credits. With REGOLITH_UI_SHOTS=DIR set, each screen is written to DIR as a PNG at 1280 x 720
// and at 800 x 600 (menus_LANGUAGE_SCREEN.png and menus_LANGUAGE_SCREEN_800x600.png).
#include "flow/GameManager.h"
#include "languages/LanguageManager.h"
#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/MenuStack.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "support/TestEngine.h"
#include "ui/CreditsPanel.h"
#include "ui/LanguageChooser.h"
#include "ui/MapNameScreen.h"
#include "ui/MapScreen.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsRootScreen.h"
#include "ui/SoundScreen.h"
#include "ui/VehicleScreen.h"
#include "vehicle/VehicleManager.h"
#include "world/MapManager.h"
#include "world/MapNamePanel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class MenuScreensLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions options;
        options.dataDir = data.path();
        options.language = "English";
        e = testing_support::MakeEngine(options);
        e->settings().SetInt("GDPR", 0);  // the consent was given on an earlier start
        scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
        ASSERT_TRUE(scene);
        e->LoadScene(*scene);
        e->RunFrames(30);
        gm = e->Get<Regolith::GameManager>();
        panel = e->FindObjectOfType<Regolith::SettingsPanel>();
        renderer = e->GetSystem<engine::Renderer>();
        ASSERT_TRUE(gm && panel && renderer && renderer->ok() && e->Get<MapManager>() && e->Get<VehicleManager>() &&
                    e->Get<LanguageManager>());
        // Apply the language as the settings screen does.
        LanguageManager& languages = *e->Get<LanguageManager>();
        for (size_t i = 0; i < languages.languages.size() && languages.CurrentLanguage().language != GetParam(); ++i)
            languages.NextLanguage();
        languages.ChamgeLanguage();
        ASSERT_EQ(Localization::Table(*e).language(), GetParam());
        if (const char* dir = std::getenv("REGOLITH_UI_SHOTS")) shots = dir;
    }

    /// Draws the frame and checks every shown box and text of the settings panel.
    void Check(const std::string& screen, bool shot = false) {
        e->RunFrames(1);  // labels of screens just shown take their texts on their first frame
        renderer->Resize(1920, 1080);
        renderer->DrawFrame();
        const std::string what = std::string(GetParam()) + " " + screen;
        engine::GameObject& root = panel->gameObject();
        const engine::UIRect picture{0, 0, 1920, 1080};
        root.ForEachInTree([&](engine::GameObject& o) {
            if (!o.activeInHierarchy()) return;
            auto* image = o.GetComponent<engine::UIImage>();
            auto* label = o.GetComponent<engine::TextLabel>();
            if (!(image && image->enabled()) && !(label && label->enabled())) return;
            const engine::UIRect r = engine::RectTransform::RectOf(o);
            if (r.width <= 0 || r.height <= 0) return;
            const std::string where = what + ": " + o.name;
            EXPECT_TRUE(Inside(r, picture)) << where << " leaves the picture";
            for (engine::GameObject* up = o.parent(); up && up != &root; up = up->parent()) {
                auto* backdrop = up->GetComponent<engine::UIImage>();
                if (!backdrop || !backdrop->enabled()) continue;
                EXPECT_TRUE(Inside(r, engine::RectTransform::RectOf(*up))) << where << " sticks out of " << up->name;
                break;
            }
            if (label && label->enabled() && !label->text.empty()) {
                const engine::Vec2 size = label->DrawnSize();
                EXPECT_GT(size.x, 0) << where << " was not drawn";
                EXPECT_LE(size.x, r.width + 1) << where << ": \"" << label->text << "\" is wider than its box";
                EXPECT_LE(size.y, r.height + 1) << where << ": \"" << label->text << "\" is taller than its box";
            }
        });
        if (shot && !shots.empty()) {
            const std::string file = shots + "/menus_" + GetParam() + "_" + screen;
            renderer->Resize(1280, 720);
            EXPECT_TRUE(renderer->SaveScreenshot(file + ".png"));
            renderer->Resize(800, 600);
            EXPECT_TRUE(renderer->SaveScreenshot(file + "_800x600.png"));
        }
    }

    SettingsRootScreen* root() const { return panel->Root(); }
    LanguageChooser* chooser() const { return panel->settingsMenuPanel.get()->GetComponent<LanguageChooser>(); }
    MapScreen* mapScreen() const { return panel->Maps(); }
    MapNameScreen* mapNameScreen() const { return panel->mapNamePanel.get()->GetComponent<MapNameScreen>(); }
    MapNamePanel* typing() const { return panel->mapNamePanel.get()->GetComponent<MapNamePanel>(); }
    VehicleScreen* vehicleScreen() const { return panel->Vehicles(); }
    SoundScreen* sound() const { return panel->Sound(); }
    engine::MenuStack* stack() const { return panel->Stack(); }

    static bool Inside(const engine::UIRect& a, const engine::UIRect& b) {
        const float e = 0.5f;
        return a.x >= b.x - e && a.y >= b.y - e && a.x + a.width <= b.x + b.width + e &&
               a.y + a.height <= b.y + b.height + e;
    }

    testing_support::TempDir data;
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    Regolith::GameManager* gm = nullptr;
    Regolith::SettingsPanel* panel = nullptr;
    engine::Renderer* renderer = nullptr;
    std::string shots;
};

TEST_P(MenuScreensLayoutTest, EveryScreenFitsItsTexts) {
    gm->Settings(0);
    Check("settings", true);

    // Every map at every level, with a balance of many digits.
    MapManager& maps = *e->Get<MapManager>();
    gm->Settings(1);
    for (int m = 0; m < maps.GetMapCount(); ++m) {
        for (int level = 0; level <= 4; ++level) {
            maps.GetMap().difficulty = level;
            mapScreen()->ShowMapData();
            mapScreen()->cashInMapPanel.get()->SetText("9999999");
            Check("maps_" + maps.GetMap().name + "_" + std::to_string(level), m == 0 && level == 1);
        }
        maps.GetMap().difficulty = 0;
        mapScreen()->NextMap();
    }
    maps.index = 0;
    maps.GetMap().difficulty = 2;
    mapScreen()->ShowMapData();
    Check("maps_locked", true);

    // Every vehicle.
    VehicleManager& vehicles = *e->Get<VehicleManager>();
    gm->Settings(2);
    for (int v = 0; v < vehicles.GetVehicleCount(); ++v) {
        vehicleScreen()->cashInVehiclePanel.get()->SetText("9999999");
        Check("vehicles_" + std::to_string(v), v == 1);
        vehicleScreen()->NextVehicle();
    }

    gm->Settings(0);
    panel->ShowAudioPanel();
    Check("sound", true);

    // The map-name screen with the widest name it takes.
    panel->ShowMapNamePanel();
    typing()->mapNameSEED.get()->SetText(std::string(16, 'W'));
    Check("map_name", true);

    // Every line of the credits.
    panel->ShowCreatorsPanel();
    auto* credits = panel->creditsPanel.get()->GetComponent<CreditsPanel>();
    ASSERT_NE(credits, nullptr);
    e->RunFrames(130);  // the first title and name faded in
    Check("credits", true);
    for (const CreditsItem& item : credits->items)
        for (const std::string& name : item.names) {
            credits->title.get()->SetText(item.title);
            credits->name.get()->SetText(name);
            Check("credits " + name);
        }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuScreensLayoutTest, ::testing::Values("English", "Arabic"));

}  // namespace
