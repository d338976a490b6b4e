// The game canvas as drawn, in each of the nine languages: on every screen, each text fits its
// box and is drawn in glyphs its font has, each box lies inside the box it sits on and inside the
// picture, and the in-game display keeps to a band at the top. With REGOLITH_UI_SHOTS=DIR set,
// each screen is also written to DIR as a PNG (LANGUAGE_SCREEN.png), at the reference size and in
// a small window, for looking at.
#include "UITestWorld.h"

#include "ads/GDPR.h"
#include "audio/AudioManager.h"
#include "ui/KeyHint.h"
#include "ui/ResetPanel.h"
#include "ui/SettingsPanel.h"

#include "platform/render/Renderer.h"
#include "platform/text/Font.h"
#include "platform/ui/Canvas.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using ui_test::UIWorld;

struct Screen {
    const char* name;
    std::function<void(UIWorld&)> show;
};

// The longest values each label is expected to show in a game.
void FillHud(UIWorld& w) {
    w.gm->newGameEvent.Raise(w.map);
    w.ground->started = false;  // the distance stays where it is set here
    w.ui->OnGunTemperatureChanged(60);
    w.ui->score = 9999990;
    w.ui->highScore = 9999990;
    w.gm->scoreChangedEvent.Raise(9);            // both labels read 9999999
    w.ground->distanceChangedEvent.Raise(5210);  // the end of a level
    if (auto* l = w.ui->time.get()) l->SetText("999");
    if (auto* l = w.ui->lives.get()) l->SetText("99");
}

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"consent", [](UIWorld&) {}},  // the first start asks before anything else
        {"menu", [](UIWorld&) {}},
        {"countdown",
         [](UIWorld& w) {
             w.map.levelToPlay = 0;  // the longest difficulty name
             FillHud(w);
         }},
        {"countdown_word",
         [](UIWorld& w) {
             FillHud(w);
             w.Run(3.2);
             if (auto* l = w.ui->time.get()) l->SetText("999");
         }},
        {"lost_life",
         [](UIWorld& w) {
             FillHud(w);
             w.ui->countDownText.get()->SetText("");
             w.ui->levelInfo.get()->SetText("");
             w.ui->pressKeyText.get()->alpha = 1.0f;
         }},
        {"pause",
         [](UIWorld& w) {
             FillHud(w);
             w.gm->Pause();
         }},
        {"summary",
         [](UIWorld& w) {
             w.ground->endLevelEvent.Raise();
             w.summary->SetStageData("Z", 52, 70, 60, 50000);  // a new record
             w.Run(12.0);                                      // printed and the fanfare's wait begun
             w.summary->bonusPoints.get()->SetText("51800");
         }},
        {"gameover",
         [](UIWorld& w) {
             FillHud(w);
             w.gm->gameOverEvent.Raise(false);
         }},
        {"gameover_extralife",
         [](UIWorld& w) {
             FillHud(w);
             w.gm->gameOverEvent.Raise(true);
         }},
        {"settings", [](UIWorld& w) { w.gm->settingsEvent.Raise(0); }},
        {"sound_muted",  // every slider at its lowest stop: the muted word in each track
         [](UIWorld& w) {
             w.gm->settingsEvent.Raise(0);
             AudioManager* audio = w.e->Get<AudioManager>();
             ASSERT_NE(audio, nullptr);
             for (auto set :
                  {&AudioManager::SetMasterVolume, &AudioManager::SetMusicVolume, &AudioManager::SetSFXVolume})
                 (audio->*set)(AudioManager::kQuietestDb);
             w.e->FindObjectOfType<Regolith::SettingsPanel>()->ShowAudioPanel();
         }},
        {"reset_question",
         [](UIWorld& w) {
             w.gm->settingsEvent.Raise(0);
             w.e->FindObjectOfType<ResetPanel>()->Show();
         }},
        {"keys",
         [](UIWorld& w) {
             FillHud(w);
             w.e->FindObjectOfType<KeyHint>()->ShowNow();
         }},
        {"keys_gamepad",
         [](UIWorld& w) {
             FillHud(w);
             w.e->input().SetControllerCount(1);
             w.e->FindObjectOfType<KeyHint>()->ShowNow();
         }},
    };
    return screens;
}

class LayoutTest : public UIWorld, public ::testing::WithParamInterface<std::tuple<int, int>> {
public:
    void SetUp() override {
        withSystems = true;
        UIWorld::SetUp();
        renderer = e->GetSystem<engine::Renderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->ok());
    }

    /// Browses to LANGUAGE and applies it, as the settings screen does.
    void Apply(const std::string& language) {
        BrowseTo(language);
        e->Get<LanguageManager>()->ChamgeLanguage();
        ASSERT_EQ(Localization::Table(*e).language(), language);
    }

    // The glyphs of a label's text, in its own font.
    void CheckGlyphs(const engine::TextLabel& label, const std::string& where) {
        auto& font = fonts[label.font.path];
        if (!font) {
            std::string why;
            font = engine::LoadFontAsset(e->config().contentDir, label.font.path, why);
            ASSERT_NE(font, nullptr) << why;
        }
        const std::u32string missing = engine::MissingGlyphs(*font, label.text);
        for (char32_t c : missing)
            ADD_FAILURE() << where << ": the font " << label.font.path << " has no glyph for U+" << std::hex
                          << static_cast<unsigned>(c) << " in \"" << label.text << "\"";
    }

    // Every drawn object under the canvas, with the box it sits on (its nearest ancestor with an
    // image), and the checks of the file's header.
    void CheckLayout(const std::string& screen) {
        engine::GameObject& canvas = ui->gameObject();
        const engine::UIRect picture{0, 0, 1920, 1080};
        canvas.ForEachInTree([&](engine::GameObject& o) {
            if (!o.activeInHierarchy() || &o == &canvas) return;
            auto* image = o.GetComponent<engine::UIImage>();
            auto* label = o.GetComponent<engine::TextLabel>();
            if (!(image && image->enabled()) && !(label && label->enabled())) return;
            const engine::UIRect r = engine::RectTransform::RectOf(o);
            if (r.width <= 0 || r.height <= 0) return;  // an empty bar
            const std::string where = screen + ": " + PathOf(o);
            EXPECT_TRUE(Inside(r, picture)) << where << " leaves the picture";
            for (engine::GameObject* up = o.parent(); up && up != &canvas; up = up->parent()) {
                auto* backdrop = up->GetComponent<engine::UIImage>();
                if (!backdrop || !backdrop->enabled()) continue;
                EXPECT_TRUE(Inside(r, engine::RectTransform::RectOf(*up))) << where << " sticks out of " << up->name;
                break;
            }
            if (label && label->enabled() && !label->text.empty()) {
                CheckGlyphs(*label, where);
                const engine::Vec2 size = label->DrawnSize();
                EXPECT_GT(size.x, 0) << where << " was not drawn";
                // One pixel of slack for the rounding of the glyph sizes.
                EXPECT_LE(size.x, r.width + 1) << where << ": \"" << label->text << "\" is wider than its box";
                EXPECT_LE(size.y, r.height + 1) << where << ": \"" << label->text << "\" is taller than its box";
            }
        });
    }

    static bool Inside(const engine::UIRect& a, const engine::UIRect& b) {
        const float e = 0.5f;
        return a.x >= b.x - e && a.y >= b.y - e && a.x + a.width <= b.x + b.width + e &&
               a.y + a.height <= b.y + b.height + e;
    }
    static std::string PathOf(const engine::GameObject& o) {
        std::string p = o.name;
        for (const engine::GameObject* up = o.parent(); up && !up->GetComponent<engine::Canvas>(); up = up->parent())
            p = up->name + "/" + p;
        return p;
    }

    engine::Renderer* renderer = nullptr;
    std::map<std::string, std::shared_ptr<const engine::FontAsset>> fonts;
};

TEST_P(LayoutTest, TextsFitTheirBoxesAndBoxesTheirPanels) {
    const Screen& s = Screens()[static_cast<size_t>(std::get<0>(GetParam()))];
    const std::string language = Localization::kGameLanguages[static_cast<size_t>(std::get<1>(GetParam()))];
    Apply(language);
    if (std::string(s.name) != "consent") {
        GDPR* consent = e->FindObjectOfType<GDPR>();
        ASSERT_NE(consent, nullptr);
        consent->Accept();
    }
    s.show(*this);
    e->RunFrames(1);               // the labels of panels just shown take their texts on their first frame
    renderer->Resize(1920, 1080);  // one canvas unit is one pixel
    renderer->DrawFrame();
    CheckLayout(language + " " + s.name);
    if (const char* dir = std::getenv("REGOLITH_UI_SHOTS")) {
        const std::string file = std::string(dir) + "/" + language + "_" + s.name;
        renderer->SaveScreenshot(file + ".png");
        renderer->Resize(640, 480);  // a small window, letterboxed
        renderer->SaveScreenshot(file + "_small.png");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(Screens().size())),
                                            ::testing::Range(0, static_cast<int>(Localization::kGameLanguages.size()))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(
                                        Localization::kGameLanguages[static_cast<size_t>(std::get<1>(info.param))]) +
                                    "_" + Screens()[static_cast<size_t>(std::get<0>(info.param))].name;
                         });

TEST_F(LayoutTest, TheInGameDisplayKeepsToATopBandClearOfTheCourse) {
    FillHud(*this);
    engine::GameObject* hud = ui->gamePanel.get();
    // The HUD's boxes and the pause button: nothing reaches below the top 12% of the picture.
    const float bandBottom = 1080.0f * 0.88f;
    std::vector<engine::GameObject*> top;
    for (int i = 0; i < hud->childCount(); ++i)
        if (hud->GetChild(i)->GetComponent<engine::UIImage>()) top.push_back(hud->GetChild(i));
    top.push_back(ui->controlPanel.get()->FindChild("PauseButton"));
    ASSERT_GE(top.size(), 4u);
    for (engine::GameObject* o : top) {
        ASSERT_NE(o, nullptr);
        EXPECT_GE(engine::RectTransform::RectOf(*o).y, bandBottom) << o->name;
    }
}

}  // namespace
