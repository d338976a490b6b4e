// The game's own panels played with keys only and with a gamepad only (a virtual SDL
// controller): the main menu, the pause panel in each of its three ways out, the stage summary,
// a lost life and the game-over panel, each left by the focus its keys move and press.
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/detail/SdlGamepads.h"
#include "platform/io/FileIO.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"
#include "support/TestEngine.h"
#include "ui/UIManager.h"
#include "vehicle/Player.h"
#include "world/GroundAnimator.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <map>

#include <memory>
#include <string>
#include <vector>

namespace {

enum class Device { Keyboard, Gamepad };
enum class Act { Up, Down, Left, Right, Press, Back, Pause };

class PanelKeysTest : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions options;
        options.dataDir = data.path();
        options.language = "English";
        e = testing_support::MakeEngine(options);
        scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
        ASSERT_TRUE(scene);
        if (GetParam() == Device::Gamepad) {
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
        ui = e->GetSystem<engine::UISystem>();
        ASSERT_TRUE(gm && ui);
    }
    void TearDown() override {
        if (GetParam() != Device::Gamepad) return;
        pads.reset();
        if (pad) SDL_JoystickClose(pad);
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }

    // Frames of the game, with the controller's events handed over before each, as the
    // window's loop does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (pads) {
                SDL_JoystickUpdate();
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) pads->HandleEvent(ev);
            }
            if (Player* p = e->FindObjectOfType<Player>(); p && !mortal) p->undead = true;
            e->Frame(engine::Engine::kHeadlessFrameTime);
        }
    }

    // One press and release of ACT on the device under test.
    void Do(Act act) {
        if (GetParam() == Device::Keyboard) {
            static constexpr engine::Key kKeys[] = {engine::Key::Up,    engine::Key::Down,   engine::Key::Left,
                                                    engine::Key::Right, engine::Key::Return, engine::Key::Escape,
                                                    engine::Key::Escape};
            engine::Key key = kKeys[static_cast<int>(act)];
            e->input().SetKey(key, true);
            Frames(1);
            e->input().SetKey(key, false);
            Frames(1);
        } else {
            static constexpr SDL_GameControllerButton kButtons[] = {
                SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
                SDL_CONTROLLER_BUTTON_START};
            SDL_GameControllerButton b = kButtons[static_cast<int>(act)];
            SDL_JoystickSetVirtualButton(pad, b, 1);
            Frames(1);
            SDL_JoystickSetVirtualButton(pad, b, 0);
            Frames(1);
        }
    }

    std::string State() const { return gm->StateName(); }
    std::string Focus() const {
        engine::UIButton* b = ui->Focused();
        return b ? b->gameObject().name : "(none)";
    }
    // From the menu through the count-down into play.
    void StartAGame() {
        ASSERT_EQ(State(), "menu");
        ASSERT_EQ(Focus(), "PlayButton");
        Frames(20);  // a menu takes keys a quarter of a second after it comes up
        Do(Act::Press);
        ASSERT_EQ(State(), "countdown");
        EXPECT_EQ(Focus(), "(none)") << "no panel during play: the keys drive";
        Frames(200);
        ASSERT_EQ(State(), "play");
    }
    void Pause() {
        Do(Act::Pause);
        ASSERT_EQ(State(), "paused");
        EXPECT_EQ(Focus(), "PauseContinueButton");
    }

    testing_support::TempDir data;
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    SDL_Joystick* pad = nullptr;
    std::unique_ptr<engine::detail::SdlGamepads> pads;
    Regolith::GameManager* gm = nullptr;
    engine::UISystem* ui = nullptr;
    bool mortal = false;
};

TEST_P(PanelKeysTest, ThePausePanelIsLeftEachWayItOffers) {
    StartAGame();
    Pause();
    Do(Act::Down);
    EXPECT_EQ(Focus(), "PauseRestartButton");
    Do(Act::Down);
    EXPECT_EQ(Focus(), "PauseExitButton");
    Do(Act::Down);
    EXPECT_EQ(Focus(), "PauseExitButton") << "the last one stays";
    Do(Act::Press);
    EXPECT_EQ(State(), "menu");

    StartAGame();
    Pause();
    Do(Act::Back);
    EXPECT_EQ(State(), "play") << "back continues";
    Frames(30);
    EXPECT_EQ(State(), "play") << "and the press that continued did not pause again";

    Pause();
    Do(Act::Down);
    Do(Act::Press);
    EXPECT_EQ(State(), "countdown") << "restart";
    Frames(200);
    Pause();
    Do(Act::Press);
    EXPECT_EQ(State(), "play") << "continue";
}

TEST_P(PanelKeysTest, TheSummaryIsLeftByItsContinueButton) {
    StartAGame();
    GroundAnimator* ground = gm->ground.get();
    ASSERT_NE(ground, nullptr);
    ground->distanceTraveled = GroundAnimator::kStageLength + 20.0f;  // the next step ends the stage
    Frames(3);
    ASSERT_EQ(State(), "summary");
    EXPECT_EQ(Focus(), "StageContinueButton");
    Do(Act::Press);
    EXPECT_EQ(State(), "summary") << "the summary takes no key in its first second";
    Frames(60);
    Do(Act::Left);
    EXPECT_EQ(Focus(), "StageVideoButton");
    Do(Act::Right);
    EXPECT_EQ(Focus(), "StageContinueButton");
    Do(Act::Press);
    EXPECT_EQ(State(), "play");
    EXPECT_EQ(gm->stage, 2);
}

TEST_P(PanelKeysTest, AfterTheLastLifeTheGameOverPanelLeadsBackToTheMenu) {
    StartAGame();
    mortal = true;
    gm->lives = 1;
    Player* life = e->FindObjectOfType<Player>();
    ASSERT_NE(life, nullptr);
    life->undead = false;
    life->Die();
    Frames(2);
    ASSERT_EQ(State(), "gameover");
    EXPECT_EQ(Focus(), "GameOverExtraLifePanelMenuButton");
    // The panel dims the whole picture, the display's top row included.
    engine::GameObject* dim = e->Find("GameOverExtraLifePanelDim");
    ASSERT_NE(dim, nullptr);
    const engine::UIRect r = engine::RectTransform::RectOf(*dim);
    EXPECT_TRUE(r.x == 0 && r.y == 0 && r.width == 1920 && r.height == 1080)
        << r.x << "," << r.y << " " << r.width << "x" << r.height;
    Do(Act::Left);
    EXPECT_EQ(Focus(), "GameOverExtraLifePanelMenuButton") << "keys wait out the two seconds after a death";
    Frames(120);
    Do(Act::Left);
    EXPECT_EQ(Focus(), "ExtraLifeVideoButton");
    Do(Act::Right);
    Do(Act::Press);
    EXPECT_EQ(State(), "menu");

    // Back on the game-over panel goes to the menu too.
    StartAGame();
    gm->lives = 1;
    e->FindObjectOfType<Player>()->undead = false;
    e->FindObjectOfType<Player>()->Die();
    Frames(130);
    ASSERT_EQ(State(), "gameover");
    Do(Act::Back);
    EXPECT_EQ(State(), "menu");
}

TEST_P(PanelKeysTest, AfterALostLifeBackIsTheMenuOnTheKeyboardAndFireRestartsOnTheGamepad) {
    StartAGame();
    mortal = true;
    e->FindObjectOfType<Player>()->undead = false;
    e->FindObjectOfType<Player>()->Die();
    Frames(130);
    ASSERT_EQ(State(), "dead");
    Do(Act::Back);  // Escape goes to the menu; B is also the gamepad's fire, which restarts
    EXPECT_EQ(State(), GetParam() == Device::Keyboard ? "menu" : "play");
}

// The executable with a script of keys only: the states it went through, each once in order,
// and the number of frames spent in each.
struct ScriptRun {
    std::vector<std::string> states;
    std::map<std::string, int> frames;
};

ScriptRun RunKeys(const std::string& script, int frames, bool autoplay) {
    testing_support::TempDir dir;
    ScriptRun run;
    EXPECT_TRUE(engine::WriteFileAtomic(dir.File("script.txt"), script));
    // The consent was given on an earlier start.
    std::filesystem::create_directories(dir.File("data"));
    EXPECT_TRUE(engine::WriteFileAtomic(dir.File("data/settings.json"), R"({"version": 1, "values": {"GDPR": 0}})"));
    const std::string command = std::string(REGOLITH_EXECUTABLE) + " --headless --seed 1 --frames " +
                                std::to_string(frames) + (autoplay ? " --autoplay" : "") +
                                " --status-every 1 --data-dir " + dir.File("data") + " --input-script " +
                                dir.File("script.txt") + " 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    EXPECT_NE(out, nullptr);
    if (!out) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) {
        auto j = nlohmann::json::parse(buffer, nullptr, false);
        if (!j.is_object() || !j.contains("state")) continue;
        const std::string s = j["state"].get<std::string>() + " " + std::to_string(j.value("stage", -1));
        ++run.frames[s];
        if (run.states.empty() || run.states.back() != s) run.states.push_back(s);
    }
    EXPECT_EQ(::pclose(out), 0);
    return run;
}

// WANT appears in STATES in this order (other states may come between).
void ExpectInOrder(const std::vector<std::string>& states, const std::vector<std::string>& want) {
    size_t next = 0;
    std::string seen;
    for (const auto& s : states) {
        seen += "[" + s + "] ";
        if (next < want.size() && s == want[next]) ++next;
    }
    EXPECT_EQ(next, want.size()) << "states seen: " << seen;
}

std::string Tap(int frame, const char* key) {
    return std::to_string(frame) + " press " + key + "\n" + std::to_string(frame + 1) + " release " + key + "\n";
}

// Return starts a game from the menu; Escape pauses, the arrows move and Return continues; with
// nobody driving the vehicle dies, Return restarts the stage, and after the last life Return on
// the game-over panel goes back to the menu, where Return starts the next game.
TEST(PanelKeysScriptTest, KeysAloneLeaveTheMenuThePauseAndTheGameOverPanel) {
    std::string script = "# keys only\n" + Tap(60, "Return") + Tap(400, "Escape") + Tap(420, "Down") +
                         Tap(425, "Down") + Tap(430, "Up") + Tap(435, "Up") + Tap(440, "Return");
    for (int frame = 600; frame <= 4000; frame += 60) script += Tap(frame, "Return");
    ScriptRun run = RunKeys(script, 4000, false);
    ExpectInOrder(run.states, {"menu 0", "countdown 1", "play 1", "paused 1", "play 1", "dead 1", "play 1",
                               "gameover 1", "menu 0", "countdown 1"});
    EXPECT_LT(run.frames["paused 1"], 60) << "Return on the focused continue button, not a wait";
}

// The self-driving game goes on from a summary by itself only after its tally, some ten seconds:
// Return leaves it within the first seconds.
TEST(PanelKeysScriptTest, ReturnLeavesTheSummary) {
    std::string script;
    for (int frame = 600; frame <= 60 * 200; frame += 60) script += Tap(frame, "Return");
    ScriptRun run = RunKeys(script, 60 * 200, true);
    ExpectInOrder(run.states, {"menu 0", "countdown 1", "play 1", "summary 1", "play 2"});
    EXPECT_GT(run.frames["summary 1"], 60) << "the summary takes no key in its first second";
    EXPECT_LT(run.frames["summary 1"], 60 * 3) << "Return left the summary";
}

INSTANTIATE_TEST_SUITE_P(Devices, PanelKeysTest, ::testing::Values(Device::Keyboard, Device::Gamepad),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return info.param == Device::Keyboard ? "Keyboard" : "Gamepad";
                         });

}  // namespace
