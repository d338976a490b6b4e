#pragma once
// The vehicle card's four statistics bars (speed, jump, fire range, fire rate), each scaled to the
// catalogue: for each figure the weakest vehicle of the catalogue shows a short bar, the strongest
// a full one, and the others lie in between in proportion, so that the card tells the vehicles
// apart. The figures are read from each vehicle's player template, the controller that drives it.
#include "vehicle/VehicleStats.h"

#include <array>
#include <optional>
#include <span>

struct Vehicle;

namespace Regolith {

class VehicleBars {
public:
    /// The bars in the card's order.
    enum Bar {
        Speed = 0,      ///< steering speed in the band, world units per second
        Jump = 1,       ///< the jump's force
        FireRange = 2,  ///< how far the shots fly, world units
        FireRate = 3,   ///< shots per second
    };
    static constexpr int kBars = 4;
    using Figures = std::array<float, kBars>;

    /// A bar at the top of the catalogue, and one at its bottom (short, still plainly visible).
    static constexpr float kFullWidth = 300.0f;
    static constexpr float kShortestWidth = 50.0f;
    /// The shortest time between shots the fire-rate figure counts: the control source asks for a
    /// shot at most once a physics step.
    static constexpr float kShortestFireRate = 0.02f;

    /// What each bar compares, larger being better: the speed, the jump force, the shots' range,
    /// and shots per second (one over the seconds between shots).
    static Figures FiguresOf(const VehicleStats& stats);
    /// The statistics of V's player template, read from its controller's prototype (nothing is
    /// spawned); none when the template is missing or has no PlayerController.
    static std::optional<VehicleStats> StatsOf(const Vehicle& v);
    /// The scales of a catalogue: each figure's lowest and highest over VEHICLES (those without
    /// statistics are left out).
    static VehicleBars Of(std::span<const Vehicle> vehicles);

    /// The width of each bar for STATS: kShortestWidth at the catalogue's lowest figure,
    /// kFullWidth at its highest, linear between; a figure outside the catalogue's span stops at
    /// its ends. A figure the whole catalogue shares (or an empty catalogue) gives a full bar.
    Figures Widths(const VehicleStats& stats) const;

    Figures lowest{};   ///< each figure's lowest over the catalogue
    Figures highest{};  ///< and its highest
    bool empty = true;  ///< no vehicle of the catalogue has statistics
};

}  // namespace Regolith
