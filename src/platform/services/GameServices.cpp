#include "platform/services/GameServices.h"

#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/detail/ServicesStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace engine {
namespace {

using Store = detail::ServicesStore;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

SavedGameRequestStatus StatusOf(Store::Result r) {
    switch (r) {
        case Store::Result::Ok:
            return SavedGameRequestStatus::Success;
        case Store::Result::Busy:
            return SavedGameRequestStatus::TimeoutError;
        case Store::Result::Failed:
            break;
    }
    return SavedGameRequestStatus::InternalError;
}

SavedGameMetadata MetadataOf(const std::string& name, const Store::SaveRow& row) {
    SavedGameMetadata m;
    m.name = name;
    m.version = row.version;
    m.description = row.description;
    m.playedTimeMs = row.playedTimeMs;
    m.lastModifiedMs = row.modifiedMs;
    m.lastWriter = row.writer;
    return m;
}

bool ValidSaveName(const std::string& name) {
    // The services' rule for save names: 1 to 100 letters, digits and "-._~".
    if (name.empty() || name.size() > 100) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~';
    });
}

}  // namespace

const char* ToString(SavedGameRequestStatus status) {
    switch (status) {
        case SavedGameRequestStatus::Success:
            return "Success";
        case SavedGameRequestStatus::TimeoutError:
            return "TimeoutError";
        case SavedGameRequestStatus::InternalError:
            return "InternalError";
        case SavedGameRequestStatus::AuthenticationError:
            return "AuthenticationError";
        case SavedGameRequestStatus::BadInputError:
            return "BadInputError";
    }
    return "?";
}

void ConflictResolver::ChooseMetadata(const SavedGameMetadata& chosen) {
    if (auto choose = std::exchange(choose_, nullptr))
        choose(chosen);
    else
        Log::Warning("Game services: a conflict was resolved twice; the second choice is ignored");
}

GameServices::GameServices() : alive_(std::make_shared<char>(0)) {}
GameServices::~GameServices() = default;

bool GameServices::HasStore() const { return store_ && store_->IsOpen(); }

void GameServices::Initialize(Engine& engine, GameServicesConfig config) {
    engine_ = &engine;
    config_ = std::move(config);
    authenticated_ = false;
    pending_.clear();
    opens_.clear();
    alive_ = std::make_shared<char>(0);  // pumps posted for the old client find it gone
    pumpPosted_ = false;
    store_ = std::make_unique<Store>();
    std::string why;
    if (!store_->Open(config_.storeFile, why)) {
        Log::Errorf("Game services: no store ({}); signing in will fail", why);
        store_.reset();
        return;
    }
    if (!why.empty()) Log::Warning("Game services: " + why);
    Trace("client ready, store " + config_.storeFile + ", player " + config_.player + ", installation " +
          config_.installation + (config_.savedGames ? ", saved games on" : ", saved games off"));
}

void GameServices::Trace(const std::string& text) const {
    if (config_.debugLog) Log::Info("[Game services] " + text);
}

void GameServices::Later(std::function<void()> answer, bool quiet) {
    if (!engine_) return;  // no client: nothing ever answers
    pending_.push_back({engine_->time().frameCount, quiet, std::move(answer)});
    if (pumpPosted_) return;
    pumpPosted_ = true;
    std::weak_ptr<char> alive = alive_;
    engine_->Post([this, alive] {
        if (alive.expired()) return;
        pumpPosted_ = false;
        Pump();
    });
}

void GameServices::Pump() {
    const long long frame = engine_->time().frameCount;
    std::vector<Pending> due;
    std::vector<Pending> wait;
    for (auto& p : pending_) (p.askedInFrame < frame ? due : wait).push_back(std::move(p));
    pending_ = std::move(wait);
    std::weak_ptr<char> alive = alive_;
    // A run of quiet answers (writes nobody waits for, as the steps of a frame of play) shares one
    // transaction. It is committed before any answer that reaches the game's code and at the end,
    // so whatever the game is told, and whatever it can read, has been written already.
    for (auto& p : due) {
        if (p.quiet && store_)
            store_->BeginBatch();
        else
            WriteBatch();
        p.answer();
        if (alive.expired()) return;  // an answer rebuilt or dropped the client (never a quiet one)
    }
    WriteBatch();
    // Requests made this frame (also by the answers above) wait for the next one.
    if (!pending_.empty() && !pumpPosted_) {
        pumpPosted_ = true;
        engine_->Post([this, alive] {
            if (alive.expired()) return;
            pumpPosted_ = false;
            Pump();
        });
    }
}

void GameServices::WriteBatch() {
    if (!store_ || !store_->InBatch()) return;
    if (store_->EndBatch() != Store::Result::Ok)
        Log::Warningf("Game services: the requests answered without a reply in this frame were not written ({})",
                      config_.storeFile);
}

const AchievementDefinition* GameServices::FindAchievement(const std::string& id) const {
    for (const auto& a : config_.achievements)
        if (a.id == id) return &a;
    return nullptr;
}

bool GameServices::KnowsLeaderboard(const std::string& id) const {
    return std::find(config_.leaderboards.begin(), config_.leaderboards.end(), id) != config_.leaderboards.end();
}

// ---------------------------------------------------------------- sign-in

void GameServices::Authenticate(SuccessCallback done) {
    Trace("authenticate " + config_.player);
    Later([this, done = std::move(done)] {
        bool ok = !config_.offline && HasStore() && store_->EnsurePlayer(config_.player) == Store::Result::Ok;
        authenticated_ = ok;
        Trace(std::string("authenticate: ") + (ok ? "signed in" : config_.offline ? "offline" : "failed"));
        if (done) done(ok);
    });
}

// ---------------------------------------------------------------- saved games

void GameServices::OpenWithManualConflictResolution(const std::string& name, DataSource source, bool prefetchData,
                                                    ConflictCallback conflict, OpenCallback done) {
    (void)source;  // one store: the cache and the network are the same file
    Trace("open " + name);
    Later([this, name, prefetchData, conflict = std::move(conflict), done = std::move(done)] {
        auto fail = [&](SavedGameRequestStatus s) {
            Trace(std::string("open ") + name + ": " + ToString(s));
            if (done) done(s, SavedGameMetadata{});
        };
        if (!authenticated_) return fail(SavedGameRequestStatus::AuthenticationError);
        if (!config_.savedGames || !ValidSaveName(name)) return fail(SavedGameRequestStatus::BadInputError);
        if (!HasStore()) return fail(SavedGameRequestStatus::InternalError);
        std::optional<Store::SaveRow> stored;
        std::optional<Store::BaseRow> base;
        if (auto r = store_->ReadSave(config_.player, name, stored); r != Store::Result::Ok) return fail(StatusOf(r));
        if (auto r = store_->ReadBase(config_.player, name, config_.installation, base); r != Store::Result::Ok)
            return fail(StatusOf(r));
        // A conflict: this installation had a version, and another installation committed since.
        if (stored && base && stored->version > base->version && stored->writer != config_.installation) {
            SavedGameMetadata original;
            original.name = name;
            original.version = base->version;
            original.lastWriter = config_.installation;
            SavedGameMetadata unmerged = MetadataOf(name, *stored);
            std::optional<Bytes> originalData;
            std::optional<Bytes> unmergedData;
            if (prefetchData) {
                if (!base->data.empty()) originalData = base->data;
                if (!stored->data.empty()) unmergedData = stored->data;
            }
            Trace("open " + name + ": conflict between version " + std::to_string(original.version) + " and " +
                  std::to_string(unmerged.version) + " by " + unmerged.lastWriter);
            if (!conflict) {
                // No handler: the newest version wins, as an automatic resolution would.
                return CompleteOpen(name, std::nullopt, done);
            }
            ConflictResolver resolver;
            std::weak_ptr<char> alive = alive_;
            Bytes baseData = base->data;
            std::uint64_t baseVersion = base->version;
            std::uint64_t storedVersion = stored->version;
            resolver.choose_ = [this, alive, name, done, baseData, baseVersion,
                                storedVersion](const SavedGameMetadata& chosen) {
                if (alive.expired()) return;
                if (chosen.version != baseVersion && chosen.version != storedVersion) {
                    Log::Warningf("Game services: the chosen version {} of {} is neither of the two", chosen.version,
                                  name);
                    return;
                }
                // The two versions differ (the stored one is newer), so the version tells them apart.
                const bool keepOriginal = chosen.version == baseVersion;
                Later([this, name, done, keepOriginal, baseData] {
                    if (keepOriginal)
                        CompleteOpen(name, baseData, done);
                    else
                        CompleteOpen(name, std::nullopt, done);
                });
            };
            conflict(resolver, original, originalData, unmerged, unmergedData);
            return;
        }
        CompleteOpen(name, std::nullopt, done);
    });
}

// Completes an open: with CHOSENDATA (this installation's own version, kept over a newer one) the
// chosen data is committed first, so the store holds what the open hands out.
void GameServices::CompleteOpen(const std::string& name, const std::optional<Bytes>& chosenData,
                                const OpenCallback& done) {
    Store::SaveRow row;
    if (chosenData) {
        if (auto r = store_->Commit(config_.player, name, config_.installation, *chosenData, std::nullopt, std::nullopt,
                                    NowMs(), row);
            r != Store::Result::Ok) {
            if (done) done(StatusOf(r), SavedGameMetadata{});
            return;
        }
    } else {
        std::optional<Store::SaveRow> stored;
        if (auto r = store_->ReadSave(config_.player, name, stored); r != Store::Result::Ok) {
            if (done) done(StatusOf(r), SavedGameMetadata{});
            return;
        }
        if (stored) row = *stored;
        // What this installation now has of the save: a later open compares with it.
        if (auto r = store_->WriteBase(config_.player, name, config_.installation, row.version, row.data);
            r != Store::Result::Ok) {
            if (done) done(StatusOf(r), SavedGameMetadata{});
            return;
        }
    }
    SavedGameMetadata m = MetadataOf(name, row);
    m.openId = nextOpenId_++;
    opens_.push_back({m.openId, name, row.version, row.data});
    if (opens_.size() > 16) opens_.erase(opens_.begin());  // handles kept: a few recent opens
    Trace("open " + name + ": version " + std::to_string(m.version) + ", " + std::to_string(row.data.size()) +
          " bytes");
    if (done) done(SavedGameRequestStatus::Success, m);
}

void GameServices::ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) {
    Trace("read " + game.name);
    Later([this, game, done = std::move(done)] {
        auto it =
            std::find_if(opens_.begin(), opens_.end(), [&](const OpenSave& o) { return o.openId == game.openId; });
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        Bytes data;
        if (!authenticated_)
            status = SavedGameRequestStatus::AuthenticationError;
        else if (!game.IsOpen() || it == opens_.end())
            status = SavedGameRequestStatus::BadInputError;
        else if (!HasStore())
            status = SavedGameRequestStatus::InternalError;
        else {
            data = it->data;
            status = StatusOf(store_->WriteBase(config_.player, it->name, config_.installation, it->version, data));
        }
        Trace("read " + game.name + ": " + ToString(status) + ", " + std::to_string(data.size()) + " bytes");
        if (done) done(status, status == SavedGameRequestStatus::Success ? data : Bytes());
    });
}

void GameServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const Bytes& data,
                                CommitCallback done) {
    Trace("commit " + game.name + ", " + std::to_string(data.size()) + " bytes");
    Later([this, game, update, data, done = std::move(done)] {
        auto it =
            std::find_if(opens_.begin(), opens_.end(), [&](const OpenSave& o) { return o.openId == game.openId; });
        auto fail = [&](SavedGameRequestStatus s) {
            Trace(std::string("commit ") + game.name + ": " + ToString(s));
            if (done) done(s, SavedGameMetadata{});
        };
        if (!authenticated_) return fail(SavedGameRequestStatus::AuthenticationError);
        if (!game.IsOpen() || it == opens_.end()) return fail(SavedGameRequestStatus::BadInputError);
        if (!HasStore()) return fail(SavedGameRequestStatus::InternalError);
        Store::SaveRow row;
        auto r = store_->Commit(config_.player, it->name, config_.installation, data, update.description,
                                update.playedTimeMs, NowMs(), row);
        if (r != Store::Result::Ok) return fail(StatusOf(r));
        if (row.version != it->version + 1)
            Trace("commit " + game.name + ": written over version " + std::to_string(row.version - 1) +
                  " committed by another installation since this open");
        opens_.erase(it);  // a handle serves one commit
        SavedGameMetadata m = MetadataOf(game.name, row);
        Trace("commit " + game.name + ": version " + std::to_string(m.version));
        if (done) done(SavedGameRequestStatus::Success, m);
    });
}

// ---------------------------------------------------------------- achievements

void GameServices::ReportProgress(const std::string& achievementId, double percent, SuccessCallback done) {
    Trace("report progress " + achievementId + " " + std::to_string(percent));
    const bool quiet = !done;  // read before the answer takes it
    Later(
        [this, achievementId, percent, done = std::move(done)] {
            const AchievementDefinition* def = FindAchievement(achievementId);
            bool ok = authenticated_ && HasStore() && def && std::isfinite(percent);
            if (ok) {
                const int total = def->incremental ? def->totalSteps : 1;
                const double share = std::clamp(percent, 0.0, 100.0) / 100.0;
                const int steps = static_cast<int>(std::floor(share * total + 1e-9));
                ok = store_->RaiseAchievement(config_.player, achievementId, steps, total,
                                              !def->incremental && percent >= 100, NowMs()) == Store::Result::Ok;
            }
            Trace("report progress " + achievementId + (ok ? ": done" : ": failed"));
            if (done) done(ok);
        },
        quiet);
}

void GameServices::IncrementAchievement(const std::string& achievementId, int steps, SuccessCallback done) {
    Trace("increment " + achievementId + " by " + std::to_string(steps));
    const bool quiet = !done;  // read before the answer takes it
    Later(
        [this, achievementId, steps, done = std::move(done)] {
            const AchievementDefinition* def = FindAchievement(achievementId);
            bool ok = authenticated_ && HasStore() && def && def->incremental && steps > 0;
            if (ok)
                ok = store_->AddAchievementSteps(config_.player, achievementId, steps, def->totalSteps, NowMs()) ==
                     Store::Result::Ok;
            Trace("increment " + achievementId + (ok ? ": done" : ": failed"));
            if (done) done(ok);
        },
        quiet);
}

void GameServices::UnlockAchievement(const std::string& achievementId, SuccessCallback done) {
    Trace("unlock " + achievementId);
    const bool quiet = !done;  // read before the answer takes it
    Later(
        [this, achievementId, done = std::move(done)] {
            const AchievementDefinition* def = FindAchievement(achievementId);
            bool ok = authenticated_ && HasStore() && def;
            if (ok) {
                const int total = def->incremental ? def->totalSteps : 1;
                ok = store_->RaiseAchievement(config_.player, achievementId, total, total, true, NowMs()) ==
                     Store::Result::Ok;
            }
            Trace("unlock " + achievementId + (ok ? ": done" : ": failed"));
            if (done) done(ok);
        },
        quiet);
}

void GameServices::LoadAchievements(std::function<void(bool, std::vector<AchievementState>)> done) {
    Later([this, done = std::move(done)] {
        std::vector<AchievementState> out;
        bool ok = authenticated_ && HasStore();
        for (const auto& def : config_.achievements) {
            if (!ok) break;
            AchievementState s;
            s.id = def.id;
            s.incremental = def.incremental;
            s.totalSteps = def.incremental ? def.totalSteps : 1;
            ok = store_->ReadAchievement(config_.player, def.id, s.currentSteps, s.unlocked) == Store::Result::Ok;
            out.push_back(s);
        }
        if (!ok) out.clear();
        if (done) done(ok, std::move(out));
    });
}

// ---------------------------------------------------------------- leaderboards

void GameServices::ReportScore(const std::string& leaderboardId, std::int64_t score, SuccessCallback done) {
    Trace("report score " + std::to_string(score) + " to " + leaderboardId);
    const bool quiet = !done;  // read before the answer takes it
    Later(
        [this, leaderboardId, score, done = std::move(done)] {
            bool ok = authenticated_ && HasStore() && KnowsLeaderboard(leaderboardId);
            if (ok) ok = store_->ReportScore(leaderboardId, config_.player, score, NowMs()) == Store::Result::Ok;
            Trace("report score to " + leaderboardId + (ok ? ": done" : ": failed"));
            if (done) done(ok);
        },
        quiet);
}

void GameServices::LoadScores(const std::string& leaderboardId, int top,
                              std::function<void(bool, LeaderboardScores)> done) {
    Later([this, leaderboardId, top, done = std::move(done)] {
        LeaderboardScores out;
        out.id = leaderboardId;
        bool ok = authenticated_ && HasStore() && KnowsLeaderboard(leaderboardId);
        std::vector<Store::ScoreRow> rows;
        std::optional<Store::ScoreRow> mine;
        ok = ok && store_->TopScores(leaderboardId, std::max(top, 0), rows) == Store::Result::Ok &&
             store_->PlayerScore(leaderboardId, config_.player, mine) == Store::Result::Ok &&
             store_->CountPlayers(leaderboardId, out.players) == Store::Result::Ok;
        if (ok) {
            for (const auto& r : rows) out.top.push_back({r.rank, r.player, r.score});
            if (mine) out.mine = LeaderboardScore{mine->rank, mine->player, mine->score};
        }
        if (done) done(ok, ok ? std::move(out) : LeaderboardScores{leaderboardId, {}, std::nullopt, 0});
    });
}

// ---------------------------------------------------------------- the services' own screens

void GameServices::ShowAchievementsUI() {
    Trace("show achievements");
    LoadAchievements([this](bool ok, std::vector<AchievementState> list) {
        if (!ok) {
            Log::Info("Game services: the achievements screen needs a signed-in player");
            return;
        }
        if (achievementsScreen)
            achievementsScreen(list);
        else
            Log::Warning("Game services: nothing draws the achievements screen");
    });
}

void GameServices::ShowLeaderboardUI() {
    Trace("show leaderboards");
    Later([this] {
        if (!authenticated_ || !HasStore()) {
            Log::Info("Game services: the leaderboards screen needs a signed-in player");
            return;
        }
        std::vector<LeaderboardScores> boards;
        for (const auto& id : config_.leaderboards) {
            LeaderboardScores b;
            b.id = id;
            std::vector<Store::ScoreRow> rows;
            std::optional<Store::ScoreRow> mine;
            if (store_->TopScores(id, kScreenTopScores, rows) != Store::Result::Ok ||
                store_->PlayerScore(id, config_.player, mine) != Store::Result::Ok ||
                store_->CountPlayers(id, b.players) != Store::Result::Ok) {
                Log::Warning("Game services: the leaderboards cannot be read now");
                return;
            }
            for (const auto& r : rows) b.top.push_back({r.rank, r.player, r.score});
            if (mine) b.mine = LeaderboardScore{mine->rank, mine->player, mine->score};
            boards.push_back(std::move(b));
        }
        if (leaderboardsScreen)
            leaderboardsScreen(boards);
        else
            Log::Warning("Game services: nothing draws the leaderboards screen");
    });
}

// ---------------------------------------------------------------- the engine's client

GameServices& GameServicesOf(Engine& engine) { return engine.Service<GameServices>(); }

std::string GameServicesInstallation(Engine& engine) {
    std::string id = engine.settings().GetString("ServicesInstallation");
    if (!id.empty()) return id;
    std::random_device device;
    std::mt19937_64 bits((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ static_cast<std::uint64_t>(NowMs()));
    id = fmt::format("{:016x}", bits());
    engine.settings().SetString("ServicesInstallation", id);
    return id;
}

std::string GameServicesStoreFile(Engine& engine) {
    if (!engine.config().servicesFile.empty()) return engine.config().servicesFile;
    const std::string setting = engine.settings().GetString("ServicesStore");
    if (!setting.empty()) return setting;
    if (engine.config().dataDir.empty()) return ":memory:";
    return JoinPath(engine.config().dataDir, "services.sqlite");
}

}  // namespace engine
