#pragma once
// A catalogue whose records the progress store keeps by position: the maps and the vehicles.
// The game-services bridge reaches the catalogues through this, so progress does not include
// the world or the vehicles (which include progress to store what is bought and played).
#include <string>
#include <vector>

namespace engine {
class Engine;
}

class RecordCatalogue {
public:
    enum class Records {
        Maps,      ///< the map catalogue
        Vehicles,  ///< the vehicle catalogue
    };

    virtual ~RecordCatalogue() = default;
    /// ENGINE's live catalogue of those records (a second copy about to go is skipped); null
    /// without one.
    static RecordCatalogue* Find(engine::Engine& engine, Records records);
    /// Every live catalogue of ENGINE.
    static std::vector<RecordCatalogue*> All(engine::Engine& engine);
    /// Which records of the progress store this catalogue's entries match.
    virtual Records CatalogueRecords() const = 0;
    /// The number of entries.
    virtual int RecordCount() const = 0;
    /// The entry selected for play.
    virtual int RecordToPlay() const = 0;
    /// The localisation key of entry INDEX's name (0 <= INDEX < RecordCount()).
    virtual std::string RecordNameKey(int index) const = 0;
    /// The achievement constant name entry INDEX unlocks; empty when none.
    virtual std::string RecordAchievementName(int /*index*/) const { return {}; }
    /// The game services' leaderboard id of entry INDEX.
    virtual std::string RecordLeaderboardId(int index) = 0;
    /// The game's very first start, before any progress is loaded.
    virtual void OnFirstRun() {}

protected:
    RecordCatalogue() = default;
    RecordCatalogue(const RecordCatalogue&) = default;
    RecordCatalogue& operator=(const RecordCatalogue&) = default;
};
