/*
 * Turns vehicle statistics into bar widths by comparing them with a whole catalogue. StatsOf reads
 * a vehicle's statistics from its template, FiguresOf makes them four numbers where larger is
 * better, Of gathers the lowest and highest of each, and Widths places one vehicle between them.
 * Of and Widths both go through FiguresOf, so the scale and the value placed on it stay in the
 * same units.
 */
#include "ui/VehicleBars.h"

#include "platform/core/ObjectTemplate.h"
#include "vehicle/PlayerController.h"
#include "vehicle/Vehicle.h"

#include <algorithm>

namespace Regolith {

VehicleBars::Figures VehicleBars::FiguresOf(const VehicleStats& stats) {
    Figures f{};
    f[Speed] = stats.speed;
    f[Jump] = stats.jump;
    f[FireRange] = stats.fireRange;
    // The stored value is seconds between shots, so it is inverted: 0.25 gives 4 shots per second.
    // The floor of 0.02 caps the figure at 50 and keeps a zero from dividing.
    f[FireRate] = 1.0f / std::max(stats.fireRate, kShortestFireRate);
    return f;
}

std::optional<VehicleStats> VehicleBars::StatsOf(const Vehicle& v) {
    const engine::ObjectTemplate* t = v.playerPrefab.get();
    if (!t) return std::nullopt;
    // The first PlayerController in template order wins; later ones are not looked at.
    for (const engine::ObjectDef& d : t->Defs())
        for (const auto& proto : d.prototypes)
            if (auto* controller = dynamic_cast<const PlayerController*>(proto.get()))
                return controller->GetVehicleStats();
    return std::nullopt;
}

VehicleBars VehicleBars::Of(std::span<const Vehicle> vehicles) {
    VehicleBars bars;
    for (const Vehicle& v : vehicles) {
        const std::optional<VehicleStats> stats = StatsOf(v);
        if (!stats) continue;
        const Figures f = FiguresOf(*stats);
        for (size_t i = 0; i < f.size(); ++i) {
            // The first vehicle with statistics sets both ends. Starting from the zeros in the
            // arrays instead would pin the lowest figure at 0 for positive statistics.
            bars.lowest[i] = bars.empty ? f[i] : std::min(bars.lowest[i], f[i]);
            bars.highest[i] = bars.empty ? f[i] : std::max(bars.highest[i], f[i]);
        }
        bars.empty = false;
    }
    return bars;
}

VehicleBars::Figures VehicleBars::Widths(const VehicleStats& stats) const {
    const Figures f = FiguresOf(stats);
    Figures widths{};
    for (size_t i = 0; i < f.size(); ++i) {
        const float span = highest[i] - lowest[i];
        // A zero span would divide by zero below, so it is caught first; the negated test catches
        // a NaN span too.
        if (empty || !(span > 0.0f)) {
            widths[i] = kFullWidth;
            continue;
        }
        const float t = std::clamp((f[i] - lowest[i]) / span, 0.0f, 1.0f);
        // With a catalogue span of 10 to 20, a figure of 15 gives t = 0.5 and a width of 50 + 0.5
        // × 250 = 175.
        widths[i] = kShortestWidth + t * (kFullWidth - kShortestWidth);
    }
    return widths;
}

}  // namespace Regolith
