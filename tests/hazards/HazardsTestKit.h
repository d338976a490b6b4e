#pragma once
// A small headless course for the hazard tests: an engine with physics, the game-flow controller
// (whose children are the field's attackers, shots and released obstacles), a stand-in vehicle,
// templates made from JSON, and a record of every achievement step the handlers report.
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hazards_tests {

class HazardsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The JSON text of a template whose root object is ROOT (an object's JSON).
    static std::string Template(const std::string& root);
    /// Adds a template made from ROOT to the library under NAME, so that templates may name it.
    void Put(const std::string& name, const std::string& root);
    /// Spawns a copy of a template made from ROOT, at its authored place, under PARENT.
    engine::GameObject* Spawn(const std::string& root, engine::GameObject* parent = nullptr);
    /// A vehicle stand-in: a dynamic body without gravity on the Player layer, a 2 × 1 box and
    /// `Player`, at POSITION. Its first frame has not run yet (`Player.active` is still false).
    engine::GameObject* SpawnVehicle(engine::Vec3 position, bool undead = false);
    /// A player shot: a small dynamic bullet with `Disable`, at POSITION flying at VELOCITY.
    engine::GameObject* SpawnShot(engine::Vec3 position, engine::Vec2 velocity);

    /// One frame of exactly one physics step (0.02 s).
    void Step(int frames = 1);
    /// Brings up the main menu, whose attract mode earns no points, or starts a game, where points
    /// count; the frame that makes the move runs. (Before either, points count.)
    void EnterMenu();
    void EnterGame();
    /// Steps until DONE holds (checked after each frame) or MAXFRAMES have run; true when DONE held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 300);

    /// Steps the handlers reported for achievement NAME.
    int Steps(const std::string& name) const;
    /// Live objects named NAME (anywhere in the scene).
    std::vector<engine::GameObject*> Named(const std::string& name) const;

    std::unique_ptr<engine::Engine> e;
    Regolith::GameManager* gm = nullptr;  ///< on the object named "Controller"
    std::map<std::string, int> steps;
    std::vector<std::shared_ptr<engine::ObjectTemplate>> templates;
};

}  // namespace hazards_tests
