#pragma once
// The services tests' installations: an engine whose frames carry the answers and its client on a
// back end, with the requests the tests make, each run until its answer (or a few frames).
#include "platform/core/Engine.h"
#include "platform/services/GameServices.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace services_tests {

using engine::Bytes;
using engine::GameServices;
using engine::GameServicesConfig;
using engine::SavedGameMetadata;
using engine::SavedGameRequestStatus;

inline GameServicesConfig InstallationConfig(const std::string& store, const std::string& id,
                                             const std::string& player = "Player", bool offline = false) {
    GameServicesConfig c;
    c.savedGames = true;
    c.services = store;
    c.installation = id;
    c.player = player;
    c.offline = offline;
    c.achievements = {{"kills", true, 10}, {"finished", false, 0}, {"shots", true, 1000000}};
    c.leaderboards = {"board"};
    return c;
}

inline Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

// One installation: an engine whose frames carry the answers, and its client.
struct Installation {
    Installation(const std::string& store, const std::string& id, const std::string& player = "Player",
                 bool offline = false)
        : Installation(InstallationConfig(store, id, player, offline)) {}
    explicit Installation(const GameServicesConfig& c) {
        testing_support::TestEngineOptions options;
        options.systems = false;
        e = testing_support::MakeEngine(options);
        client.Initialize(*e, c);
    }
    void Frames(int n = 1) { e->RunFrames(n); }
    bool SignIn() {
        std::optional<bool> answer;
        client.Authenticate([&](bool ok) { answer = ok; });
        Frames(2);
        return answer.value_or(false);
    }
    // Opens the save; a conflict is resolved by CHOOSE (original when true).
    SavedGameMetadata Open(std::optional<bool> chooseOriginal = std::nullopt, int* conflicts = nullptr,
                           Bytes* originalSeen = nullptr, Bytes* unmergedSeen = nullptr) {
        SavedGameMetadata opened;
        client.OpenWithManualConflictResolution(
            "Regolith", engine::DataSource::ReadCacheOrNetwork, true,
            [&](engine::ConflictResolver& r, const SavedGameMetadata& o, const std::optional<Bytes>& od,
                const SavedGameMetadata& u, const std::optional<Bytes>& ud) {
                if (conflicts) ++*conflicts;
                if (originalSeen && od) *originalSeen = *od;
                if (unmergedSeen && ud) *unmergedSeen = *ud;
                r.ChooseMetadata(chooseOriginal.value_or(false) ? o : u);
            },
            [&](SavedGameRequestStatus s, const SavedGameMetadata& m) {
                EXPECT_EQ(s, SavedGameRequestStatus::Success);
                opened = m;
            });
        Frames(4);
        return opened;
    }
    std::string Read(const SavedGameMetadata& m) {
        std::string text = "<no answer>";
        client.ReadBinaryData(m, [&](SavedGameRequestStatus s, const Bytes& b) {
            EXPECT_EQ(s, SavedGameRequestStatus::Success);
            text = S(b);
        });
        Frames(2);
        return text;
    }
    std::uint64_t Commit(const SavedGameMetadata& m, const std::string& data) {
        std::uint64_t version = 0;
        client.CommitUpdate(m, {}, B(data), [&](SavedGameRequestStatus s, const SavedGameMetadata& w) {
            EXPECT_EQ(s, SavedGameRequestStatus::Success);
            version = w.version;
        });
        Frames(2);
        return version;
    }
    bool Call(const std::function<void(engine::SuccessCallback)>& request) {
        std::optional<bool> answer;
        request([&](bool ok) { answer = ok; });
        Frames(2);
        EXPECT_TRUE(answer.has_value()) << "no answer";
        return answer.value_or(false);
    }
    /// Runs frames, a millisecond apart as a window's frames would come, until DONE (at most
    /// about TIMEOUT of them); whether DONE came.
    bool FramesUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) {
        for (auto t = std::chrono::milliseconds(0); !done() && t < timeout; t += std::chrono::milliseconds(1)) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    std::unique_ptr<engine::Engine> e;
    GameServices client;
};

// The steps of an achievement as the store has them now (a fresh installation reads them).
inline int StoredSteps(const std::string& store, const std::string& id) {
    Installation reader(store, "reader");
    EXPECT_TRUE(reader.SignIn());
    int steps = -1;
    reader.client.LoadAchievements([&](bool ok, std::vector<engine::AchievementState> list) {
        EXPECT_TRUE(ok);
        for (const auto& a : list)
            if (a.id == id) steps = a.currentSteps;
    });
    reader.Frames(2);
    return steps;
}

}  // namespace services_tests
