// The keys' card for a newcomer, in the game's own scene: shown over the first game's count-down
// until a press closes it (a key, a gamepad button, a click), that press doing nothing else; left
// open it goes with the count-down and comes back at the next game; a gamepad plugged in shows its
// buttons; the settings' button shows the card at once; a self-driving game never shows it.
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/detail/SdlGamepads.h"
#include "platform/io/Settings.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"
#include "support/TestEngine.h"
#include "ui/KeyHint.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class KeyHintTest : public ::testing::Test {
public:
    // A new engine on a new data folder (a first start), with a virtual gamepad when asked.
    void Start(bool autoplay = false, bool gamepad = false) {
        TearDown();
        e.reset();
        data = std::make_unique<testing_support::TempDir>();
        testing_support::TestEngineOptions options;
        options.dataDir = data->path();
        options.language = "English";
        options.autoplay = autoplay;
        e = testing_support::MakeEngine(options);
        scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
        ASSERT_TRUE(scene);
        if (gamepad) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
            int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                  SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(index, 0) << SDL_GetError();
            pad = SDL_JoystickOpen(index);
            ASSERT_NE(pad, nullptr);
            pads = std::make_unique<engine::detail::SdlGamepads>(e->input());
            pads->OpenAll();
            ASSERT_EQ(pads->Count(), 1);
        }
        e->settings().SetInt("GDPR", 0);  // the consent was given on an earlier start
        e->LoadScene(*scene);
        Frames(30);
        gm = e->Get<Regolith::GameManager>();
        hint = e->FindObjectOfType<KeyHint>();
        ASSERT_TRUE(gm && hint);
    }
    void TearDown() override {
        pads.reset();
        if (!pad) return;
        SDL_JoystickClose(pad);
        pad = nullptr;
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }

    // Frames of the game, with the controller's events handed over before each, as the window's
    // loop does; the vehicle is kept alive.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (pads) {
                SDL_JoystickUpdate();
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) pads->HandleEvent(ev);
            }
            if (Player* p = e->FindObjectOfType<Player>()) p->undead = true;
            e->Frame(engine::Engine::kHeadlessFrameTime);
        }
    }
    void Key(engine::Key key) {
        e->input().SetKey(key, true);
        Frames(1);
        e->input().SetKey(key, false);
        Frames(1);
    }
    void Pad(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        Frames(1);
        SDL_JoystickSetVirtualButton(pad, button, 0);
        Frames(1);
    }
    bool Active(const char* name) const {
        engine::GameObject* o = e->Find(name);
        return o && o->activeInHierarchy();
    }
    float GunHeat() const {
        PlayerController* c = e->FindObjectOfType<PlayerController>();
        return c ? c->gunTemperature : -1.0f;
    }
    std::string State() const { return gm->StateName(); }
    int Stored() const { return e->settings().GetInt(KeyHint::kKey, 1); }

    std::unique_ptr<testing_support::TempDir> data;
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    SDL_Joystick* pad = nullptr;
    std::unique_ptr<engine::detail::SdlGamepads> pads;
    Regolith::GameManager* gm = nullptr;
    KeyHint* hint = nullptr;
};

// Each way to close the card: it closes, the press does not fire, pause or leave the game, the
// count-down goes on into play, and the next game shows no card.
TEST_F(KeyHintTest, AnyPressClosesTheCardOnceAndDoesNothingElse) {
    const struct {
        const char* name;
        std::function<void(KeyHintTest&)> press;
    } presses[] = {
        {"fire key X", [](KeyHintTest& t) { t.Key(engine::Key::X); }},
        {"Return (fire, and a panel's press)", [](KeyHintTest& t) { t.Key(engine::Key::Return); }},
        {"Space (jump)", [](KeyHintTest& t) { t.Key(engine::Key::Space); }},
        {"Escape (pause, or the menu)", [](KeyHintTest& t) { t.Key(engine::Key::Escape); }},
        {"P (pause)", [](KeyHintTest& t) { t.Key(engine::Key::P); }},
        {"a click anywhere",
         [](KeyHintTest& t) {
             ASSERT_TRUE(t.e->uiClick("KeyHintBlocker"));
             t.Frames(2);
         }},
        {"a click on the on-screen fire button beneath",
         [](KeyHintTest& t) {
             ASSERT_TRUE(t.e->uiClick("FireButton"));
             t.Frames(2);
         }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        Start();
        EXPECT_FALSE(Active("KeyHintCard")) << "not in the menu";
        gm->NewGame();
        Frames(2);
        ASSERT_EQ(State(), "countdown");
        ASSERT_TRUE(Active("KeyHintCard"));
        EXPECT_TRUE(Active("KeyboardKeys"));
        EXPECT_FALSE(Active("GamepadKeys"));
        p.press(*this);
        EXPECT_FALSE(Active("KeyHintCard"));
        EXPECT_EQ(Stored(), 0);
        EXPECT_EQ(State(), "countdown") << "no pause, no menu";
        EXPECT_EQ(GunHeat(), 0.0f) << "no shot";
        Frames(60 * 4);
        EXPECT_EQ(State(), "play");
        EXPECT_EQ(GunHeat(), 0.0f);

        gm->Menu();
        Frames(30);
        gm->NewGame();
        Frames(2);
        EXPECT_FALSE(Active("KeyHintCard")) << "closed once, never shown at a count-down again";
    }
}

TEST_F(KeyHintTest, WithoutAFireKeyTheGunWouldHaveFiredInTheCountDown) {
    // What the card holds back: with it closed before, a fire key in the count-down fires.
    Start();
    e->settings().SetInt(KeyHint::kKey, 0);
    gm->NewGame();
    Frames(2);
    ASSERT_FALSE(Active("KeyHintCard"));
    Key(engine::Key::X);
    EXPECT_GT(GunHeat(), 0.0f);
}

TEST_F(KeyHintTest, LeftOpenTheCardGoesWithTheCountDownAndComesBackAtTheNextGame) {
    Start();
    gm->NewGame();
    Frames(2);
    ASSERT_TRUE(Active("KeyHintCard"));
    Frames(60 * 4);
    EXPECT_EQ(State(), "play");
    EXPECT_FALSE(Active("KeyHintCard")) << "gone when the stage begins";
    EXPECT_FALSE(Active("KeyHintBlocker"));
    EXPECT_EQ(Stored(), 1) << "not closed by the player";
    Key(engine::Key::X);
    EXPECT_GT(GunHeat(), 0.0f) << "the game hears the keys again";

    gm->Menu();
    Frames(30);
    gm->NewGame();
    Frames(2);
    EXPECT_TRUE(Active("KeyHintCard")) << "the next game shows it again";
}

TEST_F(KeyHintTest, AGameThatDrivesItselfShowsNoCard) {
    Start(true);
    gm->NewGame();
    Frames(2);
    EXPECT_EQ(State(), "countdown");
    EXPECT_FALSE(Active("KeyHintCard"));
}

TEST_F(KeyHintTest, WithAGamepadPluggedInTheCardShowsItsButtonsAndABButtonClosesIt) {
    const SDL_GameControllerButton buttons[] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X,
                                                SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START};
    for (SDL_GameControllerButton b : buttons) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(b));
        Start(false, true);
        gm->NewGame();
        Frames(2);
        ASSERT_TRUE(Active("KeyHintCard"));
        EXPECT_TRUE(Active("GamepadKeys"));
        EXPECT_FALSE(Active("KeyboardKeys"));
        Pad(b);
        EXPECT_FALSE(Active("KeyHintCard"));
        EXPECT_EQ(State(), "countdown") << "no pause";
        EXPECT_EQ(GunHeat(), 0.0f) << "no shot";
        EXPECT_EQ(Stored(), 0);
    }
}

TEST_F(KeyHintTest, TheSettingsButtonShowsTheCardAtOnceAndItsCloseTouchesNothingBeneath) {
    Start();
    e->settings().SetInt(KeyHint::kKey, 0);  // closed long ago
    auto* ui = e->GetSystem<engine::UISystem>();
    ASSERT_NE(ui, nullptr);
    gm->Settings(0);
    Frames(30);
    ASSERT_EQ(State(), "settings");
    ASSERT_TRUE(e->uiClick("ShowKeysButton"));
    Frames(2);
    ASSERT_TRUE(Active("KeyHintCard"));
    EXPECT_EQ(ui->Focused(), nullptr) << "the settings' buttons take no keys under the card";
    Key(engine::Key::Down);  // would move the settings' focus
    EXPECT_FALSE(Active("KeyHintCard"));
    EXPECT_EQ(State(), "settings");
    Frames(2);
    ASSERT_NE(ui->Focused(), nullptr);
    const std::string focused = ui->Focused()->gameObject().name;

    // Shown again by the keyboard; Return closes it and presses nothing beneath.
    ASSERT_TRUE(e->uiClick("ShowKeysButton"));
    Frames(2);
    ASSERT_TRUE(Active("KeyHintCard"));
    Key(engine::Key::Return);
    EXPECT_FALSE(Active("KeyHintCard"));
    Frames(2);
    EXPECT_EQ(State(), "settings");
    EXPECT_TRUE(Active("SettingsMenu")) << "no other screen opened";
    ASSERT_NE(ui->Focused(), nullptr);
    EXPECT_EQ(ui->Focused()->gameObject().name, focused);
}

}  // namespace
