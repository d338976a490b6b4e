// A vehicle's own sound follows its engine: the ambulance's siren sounds as it sets off, the
// tank's engine runs while it drives, and both stop with the engine or with the vehicle.
#include "VehicleFixture.h"

#include "audio/AudioManager.h"
#include "vehicle/EngineSound.h"

namespace vehicle_tests {
namespace {

// Checks that an EngineSound plays while its vehicle's engine runs, by asking the AudioManager's
// sources whether a named sound is playing. SetUp spawns the AudioManager first and gives it a
// frame, since Playing looks names up in its list. Drive then spawns a catalogue vehicle with its
// engine off, and the tests switch the engine and run a frame or more before asking again. The
// pitch test needs none of this and calls PitchAt on a bare component.
class EngineSoundTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        audioTemplate = testing_support::MakeTemplate(
            *engine, R"({"version": 1, "root": {"name": "Audio", "components": [{"type": "AudioManager"}]}})");
        engine->Spawn(audioTemplate.get());
        engine->RunFrames(1);
        ASSERT_NE(engine->Get<AudioManager>(), nullptr);
    }

    // A sound without a source counts as not playing, while a name missing from the list fails the
    // test, so a misspelt name cannot pass as silence.
    bool Playing(const std::string& name) {
        for (const Sound& s : engine->Get<AudioManager>()->sounds)
            if (s.name == name) return s.source && s.source->isPlaying();
        ADD_FAILURE() << name << " is not in the catalogue";
        return false;
    }

    PlayerController* Drive(const std::string& name) {
        engine::GameObject* v = engine->Spawn(engine->templates().Get(name).get(), {-8.0f, 0.0f, 0.0f}, 0.0f);
        vehicle = v;
        engine->RunFrames(10);
        return v->GetComponent<PlayerController>();
    }

    std::shared_ptr<engine::ObjectTemplate> audioTemplate;
};

TEST_F(EngineSoundTest, TheSoundStartsWithTheEngineAndStopsWithIt) {
    struct Case {
        const char* vehicle;
        const char* sound;
    };
    for (const Case& c : {Case{"vehicles/Ambulance", "Siren"}, Case{"vehicles/Tank", "TankEngine"}}) {
        SCOPED_TRACE(c.vehicle);
        PlayerController* controller = Drive(c.vehicle);
        EXPECT_FALSE(Playing(c.sound)) << "silent while the engine is off";
        controller->StartEngine();
        engine->RunFrames(1);
        EXPECT_TRUE(Playing(c.sound));
        controller->StopEngine();
        engine->RunFrames(1);
        EXPECT_FALSE(Playing(c.sound));
        controller->StartEngine();
        engine->RunFrames(1);
        EXPECT_TRUE(Playing(c.sound)) << "again at the next start";
        // The engine is still running here, so the silence below has to come from the vehicle's
        // removal. The next case spawns its vehicle into the same engine.
        engine->Destroy(vehicle);
        engine->RunFrames(1);
        EXPECT_FALSE(Playing(c.sound)) << "the vehicle went, and its sound with it";
    }
}

TEST_F(EngineSoundTest, AVehicleWithoutASoundOfItsOwnPlaysOnlyItsEngine) {
    PlayerController* controller = Drive("vehicles/Buggy");
    std::vector<EngineSound*> sounds = vehicle->GetComponents<EngineSound>();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->soundName, "EngineBuggy");
    EXPECT_TRUE(sounds[0]->followSpeed);
    controller->StartEngine();
    engine->RunFrames(5);
    EXPECT_TRUE(Playing("EngineBuggy"));
    EXPECT_FALSE(Playing("Siren"));
    EXPECT_FALSE(Playing("TankEngine"));
}

// The engine's pitch rises with the vehicle's place in its band, in whole steps.
TEST_F(EngineSoundTest, ThePitchFollowsThePlaceInTheBandInSteps) {
    EngineSound sound;
    sound.lowPitch = 0.8f;
    sound.highPitch = 1.2f;
    sound.pitchStep = 0.1f;
    // Places outside 0 to 1 are held at the ends: -0.5 gives the low pitch, 3.0 the high one.
    EXPECT_FLOAT_EQ(sound.PitchAt(-0.5f), 0.8f);
    EXPECT_FLOAT_EQ(sound.PitchAt(0.0f), 0.8f);
    // 0.8 + 0.49 × 0.4 is 0.996, and the 0.6 below gives 1.04; both go to the nearest step, 1.0,
    // where rounding down would turn the first into 0.9.
    EXPECT_NEAR(sound.PitchAt(0.49f), 1.0f, 1e-5f);
    EXPECT_NEAR(sound.PitchAt(0.6f), 1.0f, 1e-5f);
    EXPECT_NEAR(sound.PitchAt(1.0f), 1.2f, 1e-5f);
    EXPECT_NEAR(sound.PitchAt(3.0f), 1.2f, 1e-5f);
}

}  // namespace
}  // namespace vehicle_tests
