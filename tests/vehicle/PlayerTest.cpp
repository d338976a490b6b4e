// The vehicle's life: when a hit kills, and what a death leaves behind.
#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "support/TestEngine.h"
#include "vehicle/Player.h"

#include <gtest/gtest.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Tests how Player answers OnHit: a hit kills once the first frame has run, as long as active is
// set and undead is not. The fixture spawns a Player with a death sound and an explosion template,
// and leaves the first frame to each test because it matters to the result. A death is seen
// through its traces: deathEvent, a root object named Boom and a warning for the sound.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::MakeEngine();
        audio = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Audio", "components": [
            {"type": "AudioManager", "catalogue": ""}]}})",
                                              "audio.json");
        boom = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Boom"}})", "boom.json");
        engine->templates().Put("test/Boom", boom);
        vehicle = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Vehicle", "components": [
            {"type": "Player", "soundName": "PlayerDeath", "explosionPrefab": "test/Boom"}]}})",
                                                "vehicle.json");
        engine->Spawn(audio.get());
        object = engine->Spawn(vehicle.get(), {3.0f, 1.0f, 0.0f}, 0.0f);
        player = object->GetComponent<Player>();
    }
    // Looks at root objects alone, since the explosion is spawned as a root of its own. The
    // comparison yields 0 or 1, which is added to the count.
    int Booms() {
        int n = 0;
        for (auto& r : engine->roots()) n += r->name == "Boom";
        return n;
    }

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> audio, boom, vehicle;
    engine::GameObject* object = nullptr;
    Player* player = nullptr;
    LogCapture log;
};

TEST_F(PlayerTest, AHitBeforeTheFirstFrameOrWhileProtectedDoesNotKill) {
    int deaths = 0;
    player->deathEvent.Subscribe([&] { ++deaths; });
    player->OnHit();  // spawned, not yet through its first frame
    engine->RunFrames(1);
    EXPECT_TRUE(player->active);
    player->active = false;  // a stage end
    player->OnHit();
    // Set back first, so that undead is the one thing left to stop the third hit.
    player->active = true;
    player->undead = true;  // the hidden sequence
    player->OnHit();
    engine->RunFrames(1);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(Booms(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Sound: PlayerDeath not found!"), 0) << "no sound either";
}

TEST_F(PlayerTest, ADeathIsAnnouncedWhileTheVehicleIsStillThereThenItGoes) {
    engine->RunFrames(1);
    // The vehicle is destroyed during this test, and a Ref turns empty then, where the plain
    // object pointer would be left dangling.
    engine::Ref<engine::GameObject> ref(object);
    // Both start at the value that fails the checks below, so an event that is never sent cannot
    // pass.
    bool foundDuring = false, undeadSeen = true;
    player->deathEvent.Subscribe([&] {
        Player* p = engine->FindObjectOfType<Player>();
        foundDuring = p == player;
        undeadSeen = p ? p->GetUndead() : true;
    });
    player->OnHit();
    // No frame has run since OnHit: the event, the explosion and the sound all happen inside the
    // call, and just the removal waits.
    EXPECT_TRUE(foundDuring);
    EXPECT_FALSE(undeadSeen);
    EXPECT_EQ(Booms(), 1) << "the explosion where the vehicle died";
    EXPECT_EQ(log.Count(LogLevel::Warning, "Sound: PlayerDeath not found!"), 1);
    EXPECT_TRUE(ref.get()) << "removed at the end of the frame";
    engine->RunFrames(1);
    EXPECT_FALSE(ref.get());
}

}  // namespace
