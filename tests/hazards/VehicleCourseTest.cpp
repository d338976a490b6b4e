// Every vehicle of the catalogue on a short course that scrolls past it as the game's ground does:
// a crater, a mine and a rock, at the two ends of the vehicle's own speed range (the ground at its
// slowest with the vehicle steering backwards at full speed, and at its fastest with the vehicle
// steering forwards). The player's vehicle is given a jump at every moment along the approach:
// the moments that clear the hazard must span at least a unit of ground, which is the slack a
// player has. The self-driving one is left to its sensor.
#include "HazardsTestKit.h"

#include "platform/input/Input.h"
#include "platform/io/FileIO.h"
#include "platform/physics/Rigidbody2D.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace hazards_tests {
namespace {

/// The player's template of every vehicle of the catalogue, in order.
std::vector<std::string> CatalogueTemplates() {
    std::vector<std::string> out;
    auto text = engine::ReadFile(std::string(REGOLITH_CONTENT_DIR) + "/vehicles.json");
    if (!text) return out;
    const nlohmann::json catalogue = nlohmann::json::parse(*text);
    for (const auto& v : catalogue["vehicles"]) out.push_back(v["playerPrefab"]);
    return out;
}

constexpr float kSurface = -0.93f;    // the ground's surface, as the scroller lays it
constexpr float kStartX = -4.0f;      // inside the band, with room to steer back through it
constexpr float kSlowGround = 10.8f;  // 0.9 and 1.4 times the scroller's 12 units a second
constexpr float kFastGround = 16.8f;

enum class End { Slowest, Fastest };

struct Attempt {
    bool cleared = false;
    std::string how;  // what became of the vehicle, for the failure message
};

class VehicleCourseTest : public HazardsTest, public ::testing::WithParamInterface<std::string> {
protected:
    /// Clears the field and lays the course: flat ground with HAZARD ("ground/Crater" or
    /// "ground/Mine", or empty for none) AHEAD units in front of a settled vehicle TEMPLATE.
    void Lay(const std::string& vehicleTemplate, const std::string& hazard, float ahead) {
        Clear();
        vehicle = e->Spawn(e->templates().Get(vehicleTemplate).get(), {kStartX, 0.0f, 0.0f}, 0.0f);
        ASSERT_TRUE(vehicle);
        const float hazardX = kStartX + ahead;
        for (int i = -6; i <= 3; ++i) {
            const float x = hazardX + 10.0f * static_cast<float>(i);
            const std::string piece = i == 0 && !hazard.empty() ? hazard : "ground/Flat2";
            pieces.push_back(e->Spawn(e->templates().Get(piece).get(), {x, kSurface, 0.0f}, 0.0f));
        }
        hazardPiece = hazard.empty() ? engine::Ref<engine::GameObject>() : pieces[6];
        Step(30);  // it settles on the ground; real time passes the jump spacing
        ASSERT_TRUE(vehicle) << vehicleTemplate << " did not survive settling on the course";
        vehicle->GetComponent<Player>()->active = true;
        vehicle->GetComponent<PlayerController>()->StartEngine();
    }

    void Clear() {
        std::vector<engine::GameObject*> gone;
        for (const auto& root : e->roots())
            if (root.get() != &gm->gameObject()) gone.push_back(root.get());
        for (int i = 0; i < gm->gameObject().childCount(); ++i) gone.push_back(gm->gameObject().GetChild(i));
        for (engine::GameObject* o : gone) e->Destroy(o);
        pieces.clear();
        e->input().SetAxis("Horizontal", 0.0f);
        e->input().SetButton("Jump", false);
        e->input().SetButton("Fire1", false);
        Step();
    }

    /// One frame with the ground moved left by one physics step at SPEED.
    void Scroll(float speed) {
        for (auto& p : pieces)
            if (engine::GameObject* o = p.get()) o->transform().Translate({-speed * 0.02f, 0.0f, 0.0f});
        Step();
    }

    static float GroundSpeed(End end) { return end == End::Slowest ? kSlowGround : kFastGround; }

    /// The player's vehicle steering at full speed (backwards at the slowest end), jumping once
    /// when the hazard's middle is JUMPAT ahead of the vehicle's root.
    Attempt Jump(const std::string& hazard, End end, float jumpAt) {
        Lay(GetParam(), hazard, jumpAt + 6.0f);
        if (!vehicle) return Outcome();
        e->input().SetAxis("Horizontal", end == End::Slowest ? -1.0f : 1.0f);
        bool pressed = false;
        for (int frame = 0; frame < 60 * 4; ++frame) {
            engine::GameObject* piece = hazardPiece.get();
            if (!vehicle || !piece) break;
            const float dx = piece->transform().position().x - vehicle->transform().position().x;
            if (dx < -8.0f) break;
            e->input().SetButton("Jump", !pressed && dx <= jumpAt);
            pressed = pressed || dx <= jumpAt;
            Scroll(GroundSpeed(end));
        }
        return Outcome();
    }

    Attempt Outcome() {
        Attempt r;
        if (!vehicle) {
            r.how = "it was destroyed";
        } else if (vehicle->transform().position().y < -0.3f) {
            r.how = "it sank to y = " + std::to_string(vehicle->transform().position().y);
        } else {
            r.cleared = true;
        }
        return r;
    }

    /// The widest run of consecutive jump moments (in units of ground) that clear HAZARD.
    float Window(const std::string& hazard, End end, std::string& log) {
        float best = 0.0f, first = -1.0f;
        const float step = 0.25f;
        for (float at = 0.0f; at <= 12.0f; at += step) {
            const bool ok = Jump(hazard, end, at).cleared;
            log += ok ? '+' : '.';
            if (ok && first < 0.0f) first = at;
            if (!ok) first = -1.0f;
            if (ok) best = std::max(best, at - first + step);
        }
        return best;
    }

    std::vector<engine::Ref<engine::GameObject>> pieces;
    engine::Ref<engine::GameObject> hazardPiece;
    engine::Ref<engine::GameObject> vehicle;
};

struct HazardCase {
    const char* piece;
    End end;
    friend std::ostream& operator<<(std::ostream& os, const HazardCase& c) {
        return os << c.piece << (c.end == End::Slowest ? " at the slowest" : " at the fastest");
    }
};

const HazardCase kPits[] = {{"ground/Crater", End::Slowest},
                            {"ground/Crater", End::Fastest},
                            {"ground/Mine", End::Slowest},
                            {"ground/Mine", End::Fastest}};

TEST_P(VehicleCourseTest, ThePlayerHasAUnitOfGroundInWhichAJumpClearsACraterAndAMine) {
    for (const HazardCase& c : kPits) {
        SCOPED_TRACE(::testing::PrintToString(c));
        std::string log;
        const float window = Window(c.piece, c.end, log);
        EXPECT_GE(window, 1.0f) << GetParam()
                                << ": jumps that clear, by distance to the hazard (0 to 12 by 0.25): " << log;
    }
}

TEST_P(VehicleCourseTest, WithoutAJumpTheCraterAndTheMineAreTheEnd) {
    for (const char* piece : {"ground/Crater", "ground/Mine"}) {
        SCOPED_TRACE(piece);
        Lay(GetParam(), piece, 6.0f);
        for (int frame = 0; frame < 60 * 3 && vehicle; ++frame) Scroll(kSlowGround);
        EXPECT_FALSE(Outcome().cleared) << "the course's hazards are real";
    }
}

TEST_P(VehicleCourseTest, ThePlayersForwardShotBreaksARockSlidingAtIt) {
    for (End end : {End::Slowest, End::Fastest}) {
        Lay(GetParam(), "", 0.0f);
        const float speed = GroundSpeed(end);
        engine::Ref<engine::GameObject> rock =
            e->Spawn(e->templates().Get("hazards/Rock").get(), {kStartX + 12.0f, kSurface + 0.46f, 0.0f}, 0.0f,
                     &gm->gameObject());
        ASSERT_TRUE(rock);
        rock->GetComponent<engine::Rigidbody2D>()->SetVelocity({-speed, 0.0f});
        const int before = gm->score;
        bool down = false;
        for (int frame = 0; frame < 60 * 3 && vehicle && rock; ++frame) {
            down = !down;  // a press every other frame: the gun fires as often as it may
            e->input().SetButton("Fire1", down);
            Scroll(speed);
        }
        EXPECT_FALSE(rock) << GetParam() << ": the rock got through";
        EXPECT_TRUE(Outcome().cleared) << GetParam() << ": " << Outcome().how;
        EXPECT_GT(gm->score, before) << "a shot broke it";
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, VehicleCourseTest, ::testing::ValuesIn(CatalogueTemplates()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(info.param.find('/') + 1);
                         });

// The self-driving copy of each vehicle: its sensor alone takes it over a crater and a mine and
// has it shoot a rock, at both ends of the ground's speed.
class SelfDrivingCourseTest : public VehicleCourseTest {};

TEST_P(SelfDrivingCourseTest, ItsSensorTakesItOverACraterAndAMineAndShootsARock) {
    const std::string ai = GetParam() + "AI";
    for (End end : {End::Slowest, End::Fastest}) {
        for (const char* piece : {"ground/Crater", "ground/Mine"}) {
            SCOPED_TRACE(::testing::PrintToString(HazardCase{piece, end}));
            Lay(ai, piece, 10.0f);
            for (int frame = 0; frame < 60 * 4 && vehicle && hazardPiece; ++frame) {
                if (hazardPiece->transform().position().x < vehicle->transform().position().x - 8.0f) break;
                Scroll(GroundSpeed(end));
            }
            EXPECT_TRUE(Outcome().cleared) << ai << ": " << Outcome().how;
        }
        Lay(ai, "", 0.0f);
        engine::Ref<engine::GameObject> rock =
            e->Spawn(e->templates().Get("hazards/Rock").get(), {kStartX + 12.0f, kSurface + 0.46f, 0.0f}, 0.0f,
                     &gm->gameObject());
        rock->GetComponent<engine::Rigidbody2D>()->SetVelocity({-GroundSpeed(end), 0.0f});
        for (int frame = 0; frame < 60 * 3 && vehicle && rock; ++frame) Scroll(GroundSpeed(end));
        EXPECT_FALSE(rock) << ai << ": the rock got through";
        EXPECT_TRUE(Outcome().cleared) << ai << ": " << Outcome().how;
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SelfDrivingCourseTest, ::testing::ValuesIn(CatalogueTemplates()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(info.param.find('/') + 1);
                         });

}  // namespace
}  // namespace hazards_tests
