// Every vehicle of the shipped catalogue, measured in play: how far the course carries it in a
// fixed time at full speed, how high one jump lifts it, how many shots a second it fires with the
// button held and how far a shot flies before it vanishes. Each measure orders the vehicles as the
// catalogue's figure does (strictly where the figures differ), and so does the vehicle card's bar.
#include "VehicleFixture.h"

#include "flow/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "ui/VehicleBars.h"
#include "vehicle/Player.h"
#include "vehicle/VehicleManager.h"
#include "world/GroundAnimator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vehicle_tests {
namespace {

using Regolith::VehicleBars;

/// One vehicle: its catalogue figures, what it did in play, and the widths of its card's bars.
struct Measured {
    std::string name;
    float figure[4];   ///< speed, jump force, shot range, shots a second (larger is better)
    float measure[4];  ///< course distance, jump height, shot range, shots a second
    VehicleBars::Figures bars{};
};

const char* const kMeasureNames[] = {"course distance", "jump height", "shot range", "shots a second"};

/// The catalogue as the game reads it.
std::vector<Vehicle> Catalogue(engine::Engine& e) {
    std::vector<Vehicle> out;
    std::vector<std::string> errors;
    VehicleManager::ReadCatalogue(e, "vehicles.json", out, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return out;
}

/// The game's own scene with vehicle INDEX selected: a game is started and the vehicle (undead, so
/// that nothing on the course ends the run) is held at full speed; the course distance it covers
/// in SECONDS, once it has reached the front of its band.
float CourseDistance(int index, float seconds) {
    testing_support::TempDir data;
    testing_support::TestEngineOptions o;
    o.dataDir = data.path();
    auto e = testing_support::MakeEngine(o);
    auto scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
    if (!scene) return -1.0f;
    e->settings().SetInt("GDPR", 0);
    e->settings().SetInt("IsFirstTime", 0);
    e->LoadScene(*scene);
    e->RunFrames(30);
    auto* game = e->Get<Regolith::GameManager>();
    auto* vehicles = e->Get<VehicleManager>();
    auto* ground = e->FindObjectOfType<GroundAnimator>();
    if (!game || !vehicles || !ground) return -1.0f;
    vehicles->vehicles[static_cast<size_t>(index)].unlocked = true;
    vehicles->index = index;
    vehicles->SetVehicleToPlay();
    game->NewGame();
    Player* player = nullptr;
    for (int frame = 0; frame < 60 * 6 && game->StateName() != "play"; ++frame) e->RunFrames(1);
    for (int frame = 0; frame < 60 && !(player = e->FindObjectOfType<Player>()); ++frame) e->RunFrames(1);
    if (!player || game->StateName() != "play") return -1.0f;
    player->undead = true;
    e->input().SetAxis("Horizontal", 1.0f);
    e->RunFrames(60 * 3);  // from the spawn to the front of the band
    const float from = ground->LastDistance();
    e->RunFrames(static_cast<int>(std::lround(seconds * 60.0f)));
    return ground->LastDistance() - from;
}

class VehicleStatsInPlayTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
        gameStep = engine->time().fixedDeltaTime;
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    float gameStep = 0.02f;  ///< the physics step the game runs at

    /// Spawns the player template of V on the flat ground (in place of the last one), settled with
    /// its engine running, at the game's own time step.
    PlayerController* Drive(const Vehicle& v) {
        if (vehicle) engine->Destroy(vehicle);
        engine->time().fixedDeltaTime = gameStep;
        engine->RunFrames(1);
        vehicle = engine->Spawn(v.playerPrefab.get(), {-8.0f, 0.0f, 0.0f}, 0.0f);
        if (!vehicle) return nullptr;
        engine->RunFrames(60);
        auto* c = vehicle->GetComponent<PlayerController>();
        if (c) c->StartEngine();
        engine->RunFrames(5);
        return c;
    }

    /// The peak rise of the body above where it stood, over one jump: the jump button is pressed
    /// once, and the player's own control takes it to the controller.
    float JumpHeight() {
        const float ground = vehicle->transform().position().y;
        float peak = ground;
        engine->input().SetButton("Jump", true);
        engine->RunFrames(1);
        engine->input().SetButton("Jump", false);
        for (int frame = 0; frame < 150; ++frame) {
            engine->RunFrames(1);
            peak = std::max(peak, vehicle->transform().position().y);
        }
        return peak - ground;
    }

    /// Fire held for SECONDS of fine-grained frames: shots a second, from the first shot to the last.
    float ShotsASecond(PlayerController& c, float seconds) {
        std::vector<float> shots;
        float last = c.gunTemperature;
        const auto heard = c.gunTemperatureChangeEvent.Subscribe([&](float t) {
            if (t > last) shots.push_back(engine->time().Real());
            last = t;
        });
        const double step = 0.001;
        for (double t = 0.0; t < seconds; t += step) {
            c.Fire();
            engine->Frame(step);
        }
        c.gunTemperatureChangeEvent.Unsubscribe(heard);
        if (shots.size() < 2) return 0.0f;
        return static_cast<float>(shots.size() - 1) / (shots.back() - shots.front());
    }

    /// How far the forward shot flies from the front muzzle before it vanishes.
    float ShotRange(PlayerController& c) {
        const std::vector<engine::Rigidbody2D*> before = engine->FindObjectsOfType<engine::Rigidbody2D>();
        const float muzzle = c.m_FrontMuzzle.get()->transform().position().x;
        c.Fire();
        engine::Rigidbody2D* shot = nullptr;
        for (engine::Rigidbody2D* b : engine->FindObjectsOfType<engine::Rigidbody2D>())
            if (std::find(before.begin(), before.end(), b) == before.end() &&
                b->velocity().x > 0.5f * c.m_ProjectileForce)
                shot = b;
        if (!shot) return 0.0f;
        engine::GameObject* flying = &shot->gameObject();
        float reached = muzzle;
        const double step = 0.001;
        for (int frame = 0; frame < 5000; ++frame) {
            engine->Frame(step);
            const auto alive = engine->FindObjectsOfType<engine::Rigidbody2D>();
            if (std::find(alive.begin(), alive.end(), shot) == alive.end()) break;
            reached = flying->transform().position().x;
        }
        return reached - muzzle;
    }
};

TEST_F(VehicleStatsInPlayTest, EachMeasureInPlayAndEachCardBarOrderTheVehiclesAsTheirFigures) {
    const std::vector<Vehicle> catalogue = Catalogue(*engine);
    ASSERT_EQ(catalogue.size(), 11u);
    const VehicleBars scales = VehicleBars::Of(catalogue);
    std::vector<Measured> all;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const Vehicle& v = catalogue[i];
        const std::optional<VehicleStats> stats = VehicleBars::StatsOf(v);
        ASSERT_TRUE(stats) << v.vehicleName;
        Measured m{v.vehicleName, {stats->speed, stats->jump, stats->fireRange, 1.0f / stats->fireRate}, {}, {}};
        m.bars = scales.Widths(*stats);

        m.measure[0] = CourseDistance(static_cast<int>(i), 2.0f);
        ASSERT_GT(m.measure[0], 0.0f) << v.vehicleName << ": the game did not start or the course stood";

        PlayerController* c = Drive(v);
        ASSERT_NE(c, nullptr) << v.vehicleName;
        ASSERT_TRUE(c->m_Grounded) << v.vehicleName;
        m.measure[1] = JumpHeight();
        ASSERT_TRUE(c->m_Grounded) << v.vehicleName << " landed again";

        // The shots fly free at a fine time step, so that a shot's last place is its range.
        // (One short frame first lets the physics clock catch up with the game's.)
        engine->time().fixedDeltaTime = 0.001f;
        engine->Frame(0.001);
        m.measure[2] = ShotRange(*c);
        engine->time().realtime += 5.0;
        c->NewStage();
        m.measure[3] = ShotsASecond(*c, 1.0f);
        all.push_back(m);
    }

    for (int k = 0; k < 4; ++k) {
        for (const Measured& a : all) {
            EXPECT_GT(a.measure[k], 0.0f) << kMeasureNames[k] << ": " << a.name;
            for (const Measured& b : all) {
                if (a.figure[k] > b.figure[k]) {
                    EXPECT_GT(a.measure[k], b.measure[k])
                        << kMeasureNames[k] << ": " << a.name << " (" << a.figure[k] << ") " << a.measure[k]
                        << " against " << b.name << " (" << b.figure[k] << ") " << b.measure[k];
                    EXPECT_GT(a.bars[static_cast<size_t>(k)], b.bars[static_cast<size_t>(k)])
                        << "bar " << k << ": " << a.name << " against " << b.name;
                } else if (a.figure[k] == b.figure[k]) {
                    EXPECT_NEAR(a.measure[k], b.measure[k], 0.02f * a.measure[k])
                        << kMeasureNames[k] << ": " << a.name << ", " << b.name;
                    EXPECT_FLOAT_EQ(a.bars[static_cast<size_t>(k)], b.bars[static_cast<size_t>(k)])
                        << "bar " << k << ": " << a.name << ", " << b.name;
                }
            }
        }
    }
    // What the figures mean, within what a frame's step can blur: the range is the range, a shot
    // follows the time between shots.
    for (const Measured& m : all) {
        EXPECT_NEAR(m.measure[2], m.figure[2], 0.15f) << m.name;
        EXPECT_NEAR(m.measure[3], m.figure[3], 0.05f * m.figure[3]) << m.name;
    }
}

}  // namespace
}  // namespace vehicle_tests
