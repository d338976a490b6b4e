/*
 * Keeps profiles, saves, achievements and scores in maps in memory. Objects made with the same
 * non-empty name share one Store, found through a registry of weak pointers, so its contents last
 * until the last of them is destroyed. The registry's lock guards the table of names and each
 * Store's lock its maps; the calls wait for that lock instead of answering Busy. For each save the
 * Store also remembers which version every installation last had: OpenSave compares it with the
 * current one to find conflicts, and the other save calls that take a SaveKey move it on.
 */
#include "platform/services/detail/MemoryServicesBackend.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace engine::detail {

// Everything a store file holds, behind one lock: the clients of a shared store run on their own
// worker threads.
struct MemoryServicesBackend::Store {
    // What one installation last had of a save. The data is kept whole, so a conflict can still
    // show it after the history has dropped that version.
    struct Base {
        std::uint64_t version = 0;
        Bytes data;
    };
    struct Save {
        // Empty until the first commit; the Save itself may exist earlier, since opening or noting
        // a read creates it.
        std::optional<SavedVersion> current;
        std::map<std::string, Base> bases;  // by installation
        std::map<std::uint64_t, SavedVersion> history;
    };
    struct Achievement {
        int steps = 0;
        bool unlocked = false;
        std::int64_t updatedMs = 0;
    };
    struct Score {
        std::int64_t score = 0;
        std::int64_t updatedMs = 0;  // when the best score was first reached
    };
    using Key = std::pair<std::string, std::string>;  // player and save name, or player and id

    std::mutex mutex;
    std::set<std::string> players;
    std::map<Key, Save> saves;
    std::map<Key, Achievement> achievements;
    std::map<std::string, std::map<std::string, Score>> scores;  // by leaderboard, then player

    // The ranks as the store file has them: best first, an earlier equal score before a later
    // one, then by name; equal scores share a rank.
    std::vector<LeaderboardScore> Ranked(const std::string& leaderboard) const {
        // The caller must hold the mutex. It cannot be taken here, because LoadScores already has
        // it and std::mutex is not recursive.
        std::vector<std::pair<std::string, Score>> rows;
        if (auto it = scores.find(leaderboard); it != scores.end()) rows.assign(it->second.begin(), it->second.end());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            if (a.second.score != b.second.score) return a.second.score > b.second.score;
            if (a.second.updatedMs != b.second.updatedMs) return a.second.updatedMs < b.second.updatedMs;
            return a.first < b.first;
        });
        std::vector<LeaderboardScore> out;
        for (const auto& [player, s] : rows) {
            // The rank is one more than the number of strictly better scores: 90, 70, 70, 50 get
            // 1, 2, 2, 4.
            int better = 0;
            for (const auto& [other, o] : rows) better += o.score > s.score ? 1 : 0;
            out.push_back({better + 1, player, s.score});
        }
        return out;
    }
};

namespace {

std::mutex registryMutex;
std::map<std::string, std::weak_ptr<MemoryServicesBackend::Store>>& Registry() {
    static std::map<std::string, std::weak_ptr<MemoryServicesBackend::Store>> registry;
    return registry;
}

}  // namespace

MemoryServicesBackend::MemoryServicesBackend(const std::string& name) {
    if (name.empty()) {
        store_ = std::make_shared<Store>();
        return;
    }
    // Held across both the lookup and the creation; otherwise two clients starting at once with
    // one name could each make a Store.
    std::lock_guard<std::mutex> lock(registryMutex);
    auto& slot = Registry()[name];
    // Null for a new slot as well as for one whose Store has died; both get a fresh Store.
    store_ = slot.lock();
    if (!store_) {
        store_ = std::make_shared<Store>();
        slot = store_;
    }
}

MemoryServicesBackend::~MemoryServicesBackend() {
    std::lock_guard<std::mutex> lock(registryMutex);
    // Must come before the sweep: the member would otherwise live until after this body, and its
    // own slot would not yet count as expired.
    store_.reset();
    for (auto it = Registry().begin(); it != Registry().end();)
        it = it->second.expired() ? Registry().erase(it) : std::next(it);
}

BackendStatus MemoryServicesBackend::Open(std::string& why) {
    why.clear();
    return BackendStatus::Ok;
}

BackendStatus MemoryServicesBackend::SignIn(const std::string& player) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    store_->players.insert(player);
    return BackendStatus::Ok;
}

// ---------------------------------------------------------------- saved games

BackendStatus MemoryServicesBackend::OpenSave(const SaveKey& key, SaveOpening& out) {
    out = SaveOpening();
    std::lock_guard<std::mutex> lock(store_->mutex);
    Store::Save& save = store_->saves[{key.player, key.name}];
    if (save.current) out.current = *save.current;
    auto base = save.bases.find(key.installation);
    // If A last had version 3 and B commits 4, A's next open is a conflict with base 3. An
    // installation with no base has nothing to compare and gets none, nor does one that wrote the
    // current version itself.
    if (save.current && base != save.bases.end() && save.current->version > base->second.version &&
        save.current->writer != key.installation) {
        SavedVersion had;
        had.version = base->second.version;
        had.data = base->second.data;
        // A base does not record who wrote it, so the asking installation is named.
        had.writer = key.installation;
        out.conflictBase = std::move(had);
        // Leaves before the base is moved, so opening again reports the same conflict until
        // another call settles it.
        return BackendStatus::Ok;
    }
    // A save not yet written is noted as version 0, so a first commit by another installation
    // later shows up as a conflict.
    save.bases[key.installation] = {out.current.version, out.current.data};
    return BackendStatus::Ok;
}

BackendStatus MemoryServicesBackend::TakeSave(const SaveKey& key, SavedVersion& out) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    Store::Save& save = store_->saves[{key.player, key.name}];
    out = save.current.value_or(SavedVersion());
    save.bases[key.installation] = {out.version, out.data};
    return BackendStatus::Ok;
}

BackendStatus MemoryServicesBackend::NoteRead(const SaveKey& key, std::uint64_t version, const Bytes& data) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    // Replaces the base without comparing versions, so it may also go back to an older one.
    store_->saves[{key.player, key.name}].bases[key.installation] = {version, data};
    return BackendStatus::Ok;
}

BackendStatus MemoryServicesBackend::CommitSave(const SaveKey& key, const Bytes& data,
                                                const SavedGameMetadataUpdate& update, std::int64_t nowMs,
                                                SavedVersion& out) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    Store::Save& save = store_->saves[{key.player, key.name}];
    // Starts from the stored row, whatever base this installation has, so a description or played
    // time that the update omits carries over.
    SavedVersion row = save.current.value_or(SavedVersion());
    row.version += 1;
    row.data = data;
    if (update.description) row.description = *update.description;
    if (update.playedTimeMs) row.playedTimeMs = *update.playedTimeMs;
    row.modifiedMs = nowMs;
    row.writer = key.installation;
    save.current = row;
    // The history keeps what the store file's does: version, data, writer and time.
    SavedVersion kept;
    kept.version = row.version;
    kept.data = row.data;
    kept.modifiedMs = nowMs;
    kept.writer = row.writer;
    save.history[row.version] = std::move(kept);
    // At version 51 the first entry gives 1 + 50 <= 51 and goes, leaving 2 to 51, which is 50
    // versions.
    while (!save.history.empty() && save.history.begin()->first + kHistory <= row.version)
        save.history.erase(save.history.begin());
    save.bases[key.installation] = {row.version, row.data};
    // Moved last, because the lines above still read row.
    out = std::move(row);
    return BackendStatus::Ok;
}

BackendStatus MemoryServicesBackend::SaveHistory(const std::string& player, const std::string& name,
                                                 std::vector<SavedVersion>& out) {
    out.clear();
    std::lock_guard<std::mutex> lock(store_->mutex);
    // Looks up without creating, so an unknown save gives an empty list and Ok.
    if (auto it = store_->saves.find({player, name}); it != store_->saves.end())
        for (const auto& [version, row] : it->second.history) out.push_back(row);
    return BackendStatus::Ok;
}

// ---------------------------------------------------------------- achievements

BackendStatus MemoryServicesBackend::ReadAchievements(const std::string& player, const std::vector<std::string>& ids,
                                                      std::vector<AchievementProgress>& out) {
    out.clear();
    std::lock_guard<std::mutex> lock(store_->mutex);
    for (const auto& id : ids) {
        // An id with no record still gets an entry, 0 steps and locked, which keeps OUT in step
        // with IDS.
        AchievementProgress p;
        if (auto it = store_->achievements.find({player, id}); it != store_->achievements.end()) {
            p.steps = it->second.steps;
            p.unlocked = it->second.unlocked;
        }
        out.push_back(p);
    }
    return BackendStatus::Ok;
}

BackendStatus MemoryServicesBackend::RaiseAchievement(const std::string& player, const std::string& id, int steps,
                                                      int total, bool unlock, std::int64_t nowMs) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    const int reached = std::min(steps, total);
    auto [it, made] = store_->achievements.try_emplace({player, id});
    Store::Achievement& a = it->second;
    // With 7 of 10 stored, a report of 5 leaves 7 and one of 12 gives 10 and unlocks. UNLOCK alone
    // does not fill up the steps.
    a.steps = made ? reached : std::max(a.steps, reached);
    a.unlocked = a.unlocked || unlock || reached >= total;
    a.updatedMs = nowMs;
    return BackendStatus::Ok;
}

BackendStatus MemoryServicesBackend::AddAchievementSteps(const std::string& player, const std::string& id, int steps,
                                                         int total, std::int64_t nowMs) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    auto [it, made] = store_->achievements.try_emplace({player, id});
    Store::Achievement& a = it->second;
    // Summed in a wider type, since two ints could overflow before the cap. 8 + 5 of 10 makes 13:
    // it unlocks and 10 is stored. Unlike a raise, the same report sent twice counts twice.
    const long long sum = static_cast<long long>(made ? 0 : a.steps) + steps;
    a.unlocked = a.unlocked || sum >= total;
    a.steps = static_cast<int>(std::min<long long>(sum, total));
    a.updatedMs = nowMs;
    return BackendStatus::Ok;
}

// ---------------------------------------------------------------- leaderboards

BackendStatus MemoryServicesBackend::ReportScore(const std::string& leaderboard, const std::string& player,
                                                 std::int64_t score, std::int64_t nowMs) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    auto& board = store_->scores[leaderboard];
    auto [it, made] = board.try_emplace(player, Store::Score{score, nowMs});
    // Strictly greater, so repeating the best score keeps its first time, which Ranked uses to
    // order equals.
    if (!made && score > it->second.score) it->second = {score, nowMs};
    return BackendStatus::Ok;
}

BackendStatus MemoryServicesBackend::LoadScores(const std::string& leaderboard, const std::string& player, int top,
                                                LeaderboardScores& out) {
    out = LeaderboardScores();
    out.id = leaderboard;
    std::lock_guard<std::mutex> lock(store_->mutex);
    const std::vector<LeaderboardScore> ranked = store_->Ranked(leaderboard);
    // Runs through the whole board even once TOP lines are taken, because the player's line may
    // lie further down: with TOP 3, a player ranked 8 still gets a line in mine.
    for (const auto& line : ranked) {
        if (static_cast<int>(out.top.size()) < top) out.top.push_back(line);
        if (line.player == player) out.mine = line;
    }
    out.players = static_cast<int>(ranked.size());
    return BackendStatus::Ok;
}

}  // namespace engine::detail
