#pragma once
// The game-services store in memory, with the rules of the store file: versions and the history
// of saved games, each installation's last version and the conflicts it tells, achievements that
// add up and never go back, leaderboards that keep each profile's best. "memory:" is a store of
// its client's own; "memory:NAME" is one store shared by every client of this process that names
// it (two installations in one test), kept while one of them lives. Nothing reaches a disk.
#include "platform/services/ServicesBackend.h"

#include <memory>
#include <string>

namespace engine::detail {

class MemoryServicesBackend : public ServicesBackend {
public:
    /// The shared store NAME, or a store of its own when NAME is empty.
    explicit MemoryServicesBackend(const std::string& name);
    ~MemoryServicesBackend() override;

    BackendStatus Open(std::string& why) override;
    std::string LastError() const override { return {}; }

    BackendStatus SignIn(const std::string& player) override;

    BackendStatus OpenSave(const SaveKey& key, SaveOpening& out) override;
    BackendStatus TakeSave(const SaveKey& key, SavedVersion& out) override;
    BackendStatus NoteRead(const SaveKey& key, std::uint64_t version, const Bytes& data) override;
    BackendStatus CommitSave(const SaveKey& key, const Bytes& data, const SavedGameMetadataUpdate& update,
                             std::int64_t nowMs, SavedVersion& out) override;
    BackendStatus SaveHistory(const std::string& player, const std::string& name,
                              std::vector<SavedVersion>& out) override;

    BackendStatus ReadAchievements(const std::string& player, const std::vector<std::string>& ids,
                                   std::vector<AchievementProgress>& out) override;
    BackendStatus RaiseAchievement(const std::string& player, const std::string& id, int steps, int total, bool unlock,
                                   std::int64_t nowMs) override;
    BackendStatus AddAchievementSteps(const std::string& player, const std::string& id, int steps, int total,
                                      std::int64_t nowMs) override;

    BackendStatus ReportScore(const std::string& leaderboard, const std::string& player, std::int64_t score,
                              std::int64_t nowMs) override;
    BackendStatus LoadScores(const std::string& leaderboard, const std::string& player, int top,
                             LeaderboardScores& out) override;

    /// What a store holds (defined with the code; shared stores are found by name).
    struct Store;

private:
    std::shared_ptr<Store> store_;
};

}  // namespace engine::detail
