// The vehicle card's bars scaled to a catalogue: its weakest and best on each figure, the ones in
// between in proportion, a figure the whole catalogue shares, and vehicles without a controller.
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "support/TestEngine.h"
#include "ui/VehicleBars.h"
#include "vehicle/Vehicle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Regolith::VehicleBars;

class VehicleBarsTest : public ::testing::Test {
protected:
    /// A catalogue entry whose player template has a controller with these figures.
    Vehicle Car(const std::string& name, float speed, float jump, float range, float fireRate) {
        const std::string json = R"({"version": 1, "root": {"name": ")" + name +
                                 R"(", "components": [{"type": "PlayerController", "m_MaxSpeed": )" +
                                 std::to_string(speed) + R"(, "m_JumpForce": )" + std::to_string(jump) +
                                 R"(, "m_ProjectileRange": )" + std::to_string(range) + R"(, "fireRate": )" +
                                 std::to_string(fireRate) + "}]}}";
        e->templates().Put("test/" + name, testing_support::MakeTemplate(*e, json));
        Vehicle v;
        v.vehicleName = name;
        v.playerPrefab.name = "test/" + name;
        v.playerPrefab.library = &e->templates();
        return v;
    }

    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
};

TEST_F(VehicleBarsTest, TheWeakestShowsAShortBarTheBestAFullOneAndTheRestInProportion) {
    const std::vector<Vehicle> catalogue = {Car("Slow", 2, 400, 40, 0.5f), Car("Middle", 3, 500, 70, 0.25f),
                                            Car("Fast", 4, 600, 100, 1.0f / 6.0f)};
    const VehicleBars bars = VehicleBars::Of(catalogue);
    const float low = VehicleBars::kShortestWidth, full = VehicleBars::kFullWidth, half = (low + full) / 2;
    const struct {
        const char* name;
        float widths[4];  ///< speed, jump, fire range, fire rate (2, 4 and 6 shots a second)
    } cases[] = {
        {"Slow", {low, low, low, low}},
        {"Middle", {half, half, half, half}},
        {"Fast", {full, full, full, full}},
    };
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const auto widths = bars.Widths(*VehicleBars::StatsOf(catalogue[i]));
        for (size_t b = 0; b < widths.size(); ++b)
            EXPECT_NEAR(widths[b], cases[i].widths[b], 1e-3f) << cases[i].name << ", bar " << b;
    }
}

TEST_F(VehicleBarsTest, AFigureTheWholeCatalogueSharesAndAnEmptyCatalogueGiveFullBars) {
    const std::vector<Vehicle> catalogue = {Car("A", 3, 500, 40, 0.5f), Car("B", 3, 500, 80, 0.5f)};
    const auto widths = VehicleBars::Of(catalogue).Widths(*VehicleBars::StatsOf(catalogue[0]));
    EXPECT_FLOAT_EQ(widths[VehicleBars::Speed], VehicleBars::kFullWidth);
    EXPECT_FLOAT_EQ(widths[VehicleBars::Jump], VehicleBars::kFullWidth);
    EXPECT_FLOAT_EQ(widths[VehicleBars::FireRange], VehicleBars::kShortestWidth) << "40 against 80";
    EXPECT_FLOAT_EQ(widths[VehicleBars::FireRate], VehicleBars::kFullWidth);
    for (float w : VehicleBars::Of({}).Widths(*VehicleBars::StatsOf(catalogue[1])))
        EXPECT_FLOAT_EQ(w, VehicleBars::kFullWidth);
}

TEST_F(VehicleBarsTest, VehiclesWithoutAControllerHaveNoFiguresAndLeaveTheScalesAlone) {
    e->templates().Put("test/Bare", testing_support::MakeTemplate(*e, R"({"version": 1, "root": {"name": "Bare"}})"));
    Vehicle bare;
    bare.playerPrefab.name = "test/Bare";
    bare.playerPrefab.library = &e->templates();
    Vehicle missing;  // names no template at all
    EXPECT_FALSE(VehicleBars::StatsOf(bare));
    EXPECT_FALSE(VehicleBars::StatsOf(missing));
    const std::vector<Vehicle> catalogue = {bare, Car("Low", 1, 100, 10, 1.0f), missing, Car("High", 5, 900, 90, 0.1f)};
    const VehicleBars bars = VehicleBars::Of(catalogue);
    EXPECT_FALSE(bars.empty);
    EXPECT_FLOAT_EQ(bars.lowest[VehicleBars::Speed], 1);
    EXPECT_FLOAT_EQ(bars.highest[VehicleBars::Jump], 900);
    EXPECT_FLOAT_EQ(bars.highest[VehicleBars::FireRate], 10) << "ten shots a second";
    EXPECT_TRUE(VehicleBars::Of(std::vector<Vehicle>{bare, missing}).empty);
}

}  // namespace
