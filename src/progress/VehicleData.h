#pragma once
// One vehicle in the progress record.

/// Whether the vehicle was bought, and the best score reached with it.
struct VehicleData {
    bool unlocked = false;  ///< the vehicle was bought
    int highScore = 0;      ///< best score reached with this vehicle

    bool operator==(const VehicleData&) const = default;
};
