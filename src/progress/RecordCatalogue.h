#pragma once
// A catalogue whose records the progress store keeps by position: the maps and the vehicles.
// The game-services bridge reaches the catalogues through this, so progress does not include
// the world or the vehicles (which include progress to store what is bought and played).
#include <string>

class RecordCatalogue {
public:
    enum class Records {
        Maps,      ///< the map catalogue
        Vehicles,  ///< the vehicle catalogue
    };

    virtual ~RecordCatalogue() = default;
    /// Which records of the progress store this catalogue's entries match.
    virtual Records CatalogueRecords() const = 0;
    /// The game services' leaderboard id of entry INDEX.
    virtual std::string RecordLeaderboardId(int index) = 0;
    /// The game's very first start, before any progress is loaded.
    virtual void OnFirstRun() {}

protected:
    RecordCatalogue() = default;
    RecordCatalogue(const RecordCatalogue&) = default;
    RecordCatalogue& operator=(const RecordCatalogue&) = default;
};
