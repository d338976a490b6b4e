#pragma once
// A headless scene for the display's tests: the localisation table, the offered languages, a sound catalogue without
// entries (so that every sound played shows in the log as "Sound: NAME not found!"), the game
// flow controller with its ground scroller, and the game's own canvas from content.
#include "flow/GameManager.h"
#include "languages/LanguageManager.h"
#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "support/TestEngine.h"
#include "ui/MultiTextLetterByLetter.h"
#include "ui/StagePanel.h"
#include "ui/UIManager.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"
#include "world/GroundAnimator.h"
#include "world/Map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ui_test {

inline constexpr const char* kScene = R"({"version": 1, "objects": [
    {"name": "Localization", "components": [{"type": "Localization"}]},
    {"name": "AudioManager", "components": [{"type": "AudioManager", "catalogue": ""}]},
    {"template": "scene/LanguageManager"},
    {"name": "Flow", "children": [
        {"name": "GameController", "components": [{"type": "GameManager", "ground": "Flow/Ground"}]},
        {"name": "Ground", "components": [{"type": "GroundAnimator"}]}]},
    {"template": "ui/GameCanvas"}]})";

inline constexpr const char* kVehicle = R"({"version": 1, "root": {"name": "TestVehicle", "components": [
    {"type": "PlayerController"}, {"type": "Player"}]}})";

/// The game canvas in a small headless scene, after its first frame.
class UIWorld : public ::testing::Test {
public:
    void SetUp() override {
        testing_support::TestEngineOptions options;
        options.systems = withSystems;
        options.language = "English";
        e = testing_support::MakeEngine(options);
        scene = testing_support::MakeTemplate(*e, kScene, "ui-test-scene.json");
        ASSERT_TRUE(scene);
        // Without a vehicle catalogue the ground and the flow complain about the missing
        // vehicle; that is not what these tests look at.
        engine::Log::SetConsoleEnabled(false);
        e->LoadScene(*scene);
        e->RunFrames(1);
        engine::Log::SetConsoleEnabled(true);
        ui = e->FindObjectOfType<UIManager>();
        gm = e->Get<Regolith::GameManager>();
        ground = e->FindObjectOfType<GroundAnimator>();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(ground, nullptr);
        summary = ui->stagePanel.get()->GetComponent<Regolith::StagePanel>();
        ASSERT_NE(summary, nullptr);
        map.levelToPlay = 0;
    }

    void TearDown() override {
        engine::Log::SetConsoleEnabled(false);
        e.reset();
        engine::Log::SetConsoleEnabled(true);
    }

    /// Runs game time forward in small frames, so that waits end close to their due time.
    void Run(double seconds, double frame = 0.005) {
        const double end = e->time().realtime + seconds;
        while (e->time().realtime < end - 1e-9) e->Frame(frame);
    }

    /// A vehicle with a controller and a life component, as the flow spawns one.
    engine::GameObject* SpawnVehicle() {
        if (!vehicleTemplate) vehicleTemplate = testing_support::MakeTemplate(*e, kVehicle, "test-vehicle.json");
        return e->Spawn(vehicleTemplate.get());
    }

    /// Puts the language browser's cursor on the entry for LANGUAGE (nothing is applied).
    void BrowseTo(const std::string& language) {
        LanguageManager* m = e->Get<LanguageManager>();
        ASSERT_NE(m, nullptr);
        for (size_t i = 0; i < m->languages.size(); ++i)
            if (m->languages[i].language == language) m->index = static_cast<int>(i);
        ASSERT_EQ(m->CurrentLanguage().language, language);
    }

    static bool Shown(const engine::ObjectLink& panel) { return panel.get() && panel.get()->activeSelf(); }
    static std::string Text(const engine::ComponentLink<engine::TextLabel>& label) {
        return label.get() ? label.get()->DrawnText() : std::string("<no label>");
    }
    static float Width(const engine::ComponentLink<engine::UIImage>& image) {
        return image.get()->gameObject().GetComponent<engine::RectTransform>()->size().x;
    }
    static float Height(const engine::ComponentLink<engine::UIImage>& image) {
        return image.get()->gameObject().GetComponent<engine::RectTransform>()->size().y;
    }
    /// How often NAME was played or stopped (the catalogue is empty, so each call is logged).
    static int SoundCalls(const engine::LogCapture& log, const std::string& name) {
        return log.Count(engine::LogLevel::Warning, "Sound: " + name + " not found!");
    }

    bool withSystems = false;  ///< drawing, physics, audio and the UI's input (set before SetUp)
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    std::shared_ptr<engine::ObjectTemplate> vehicleTemplate;
    UIManager* ui = nullptr;
    Regolith::GameManager* gm = nullptr;
    GroundAnimator* ground = nullptr;
    Regolith::StagePanel* summary = nullptr;
    Map map;
};

}  // namespace ui_test
