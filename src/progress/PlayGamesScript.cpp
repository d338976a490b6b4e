#include "progress/PlayGamesScript.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Analytics.h"
#include "progress/CustomData.h"
#include "progress/GPGSIds.h"
#include "progress/ProgressStore.h"
#include "progress/RecordCatalogue.h"

#include <algorithm>

namespace {

// The record text travels as ASCII bytes; anything outside ASCII becomes '?', as an ASCII
// encoding does.
engine::Bytes ToAscii(const std::string& text) {
    engine::Bytes bytes(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the test below
        // without this cast. The replacement works byte by byte, so a character of two UTF-8 bytes
        // becomes two question marks and the length stays the same.
        const auto c = static_cast<unsigned char>(text[i]);
        bytes[i] = c < 0x80 ? c : static_cast<std::uint8_t>('?');
    }
    return bytes;
}

std::string FromAscii(const engine::Bytes& bytes) {
    std::string text(bytes.size(), '\0');
    for (size_t i = 0; i < bytes.size(); ++i) text[i] = bytes[i] < 0x80 ? static_cast<char>(bytes[i]) : '?';
    return text;
}

// Where a replaced copy was kept: the file FILE (none: empty) and the cloud save's history.
std::string KeptIn(const std::string& file, bool inHistory) {
    if (file.empty()) return inHistory ? "the cloud save's history (no file)" : "nothing";
    return inHistory ? file + " and in the cloud save's history" : file + " (not in the cloud save's history)";
}

// The client of ENGINE's bridge; none without a bridge.
engine::GameServices* LiveClient(engine::Engine& engine) {
    PlayGamesScript* bridge = engine.Get<PlayGamesScript>();
    return bridge ? &bridge->Client() : nullptr;
}

}  // namespace

PlayGamesScript::~PlayGamesScript() = default;

void PlayGamesScript::Awake() {
    engine().Provide<PlayGamesScript>(this);
    engine().Provide<ProgressStore::Cloud>(this);
    GPGSIds::EnsureLoaded(engine::JoinPath(engine().config().contentDir, GPGSIds::kFile));
}

void PlayGamesScript::Start() {
    engine::Settings& settings = engine().settings();
    if (!settings.HasKey("IsFirstTime")) {
        for (RecordCatalogue* c : RecordCatalogue::All(engine())) c->OnFirstRun();
        settings.SetInt("IsFirstTime", 1);
    }
    // The client: saved games on, debug logging on, this installation's profile and store.
    engine::GameServicesConfig config;
    config.savedGames = true;
    config.debugLog = true;
    config.services = engine::GameServicesUri(engine());
    config.player = settings.GetString(kPlayerSetting, "Player");
    config.offline = settings.GetInt(kOfflineSetting, 0) != 0;
    config.installation = engine::GameServicesInstallation(engine());
    for (const char* name : GPGSIds::Names()) {
        const std::string id = GPGSIds::Get(name);
        if (id.empty()) continue;
        if (GPGSIds::IsLeaderboard(name)) {
            config.leaderboards.push_back(id);
        } else if (auto kind = GPGSIds::KindOf(name)) {
            config.achievements.push_back({id, kind->incremental, kind->incremental ? kind->steps : 0});
        }
    }
    Client().Initialize(engine(), std::move(config));
    SignIn(engine());
}

void PlayGamesScript::OnDestroy() {
    engine().Withdraw<PlayGamesScript>(this);
    engine().Withdraw<ProgressStore::Cloud>(this);
}

ProgressStore* PlayGamesScript::Store() const { return engine().Get<ProgressStore>(); }

bool PlayGamesScript::IsCloudDataLoaded() const { return Store() && Store()->CloudMerged(); }

void PlayGamesScript::CloudMerged() {
    if (ProgressStore* store = Store()) store->MarkCloudMerged();
}

engine::GameServices& PlayGamesScript::Client() { return engine::GameServicesOf(engine()); }

// ---------------------------------------------------------------- sign-in

void PlayGamesScript::SignIn(engine::Engine& engine) {
    engine::GameServices* client = LiveClient(engine);
    if (!client || !client->Initialized()) {
        engine::Log::Info("Authentication failed");
        return;
    }
    client->Authenticate([&engine](bool success) {
        if (!success) {
            engine::Log::Info("Authentication failed");
            return;
        }
        engine::Log::Info("Authentication succedded");
        if (PlayGamesScript* bridge = engine.Get<PlayGamesScript>()) {
            bridge->LoadData();
            bridge->signInEvent.Raise();
        }
    });
}

bool PlayGamesScript::IsAuthenticated(engine::Engine& engine) {
    engine::GameServices* client = LiveClient(engine);
    return client && client->IsAuthenticated();
}

void PlayGamesScript::ShowAchievementsUI(engine::Engine& engine) {
    if (engine::GameServices* client = LiveClient(engine))
        client->ShowAchievementsUI();
    else
        engine::Log::Info("PlayGamesScript: no achievements screen (no game services)");
}

void PlayGamesScript::ShowLeaderboardUI(engine::Engine& engine) {
    if (engine::GameServices* client = LiveClient(engine))
        client->ShowLeaderboardUI();
    else
        engine::Log::Info("PlayGamesScript: no leaderboards screen (no game services)");
}

bool PlayGamesScript::IsShowingUI(engine::Engine& engine) {
    engine::GameServices* client = LiveClient(engine);
    return client && client->screenOpen;
}

// ---------------------------------------------------------------- progress

void PlayGamesScript::LoadData() {
    if (!IsAuthenticated(engine())) {
        LoadLocal();
        return;
    }
    isSaving = false;
    OpenSavedGame(false);
}

void PlayGamesScript::SaveData() {
    if (ProgressStore* store = Store())
        store->Save();
    else
        engine::Log::Error("PlayGamesScript: no GameData in the scene to save");
}

// The store has written the local copy and hands over the text to commit. Writes made while an
// open asked by an earlier commit has not answered share that open, which commits the newest text.
void PlayGamesScript::Commit(std::string text) {
    cloudText_ = std::move(text);
    isSaving = true;
    if (commitOpenAsked_) return;
    commitOpenAsked_ = true;
    OpenSavedGame(true);
}

void PlayGamesScript::OpenSavedGame(bool forSave) {
    engine::Ref<PlayGamesScript> self(this);
    Client().OpenWithManualConflictResolution(
        SAVE_NAME, engine::DataSource::ReadCacheOrNetwork, true, &PlayGamesScript::ResolveConflict,
        [self, forSave](engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& game) {
            PlayGamesScript* bridge = self.get();
            if (!bridge) return;
            if (forSave) bridge->commitOpenAsked_ = false;
            bridge->OnSavedGameOpened(status, game);
        });
}

// What an answered open does is decided by isSaving as it is then: when a load and a save are
// asked before the first open answers, the last one asked decides for both.
void PlayGamesScript::OnSavedGameOpened(engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& game) {
    if (status == engine::SavedGameRequestStatus::Success) {
        if (isSaving)
            SaveGame(game);
        else
            LoadGame(game);
    } else if (!isSaving) {
        LoadLocal();
    } else if (cloudText_) {
        // The local copy of that text is on disk already; the next write brings the cloud up to date.
        cloudText_.reset();
    } else {
        SaveLocal();
    }
}

void PlayGamesScript::LoadGame(const engine::SavedGameMetadata& game) {
    engine::Ref<PlayGamesScript> self(this);
    Client().ReadBinaryData(game, [self](engine::SavedGameRequestStatus status, const engine::Bytes& data) {
        if (PlayGamesScript* bridge = self.get()) bridge->OnSavedGameDataRead(status, data);
    });
}

void PlayGamesScript::OnSavedGameDataRead(engine::SavedGameRequestStatus status, const engine::Bytes& savedData) {
    if (status != engine::SavedGameRequestStatus::Success) return;
    // A new cloud save holds nothing yet: it counts as a fresh default record.
    const std::string cloud = savedData.empty() ? CustomData().ToText() : FromAscii(savedData);
    StringToGameData(cloud, GameDataToString());
}

void PlayGamesScript::SaveGame(const engine::SavedGameMetadata& game) {
    std::string text;
    if (cloudText_) {
        text = std::move(*cloudText_);
        cloudText_.reset();
    } else {
        // An open asked for a load that answers as a save: the text from before the local save.
        text = GameDataToString();
        SaveLocal();
    }
    engine::Ref<PlayGamesScript> self(this);
    Client().CommitUpdate(game, engine::SavedGameMetadataUpdate{}, ToAscii(text),
                          [self](engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& written) {
                              if (PlayGamesScript* bridge = self.get()) bridge->OnSavedGameDataWritten(status, written);
                          });
}

void PlayGamesScript::OnSavedGameDataWritten(engine::SavedGameRequestStatus status, const engine::SavedGameMetadata&) {
    if (status == engine::SavedGameRequestStatus::Success) {
        engine::Log::Info("Written to the cloud was succesful");
        // Every record written since a reset descends from the new one: the cloud has it now.
        if (engine().settings().HasKey(kResetSetting)) engine().settings().DeleteKey(kResetSetting);
    } else
        engine::Log::Info("Written to the cloud was unsuccesful");
}

void PlayGamesScript::ResolveConflict(engine::ConflictResolver& resolver, const engine::SavedGameMetadata& original,
                                      const std::optional<engine::Bytes>& originalData,
                                      const engine::SavedGameMetadata& unmerged,
                                      const std::optional<engine::Bytes>& unmergedData) {
    // A version without data loses to the other. If both lack data, this first test decides and
    // the unmerged one is chosen. Each path through this method makes exactly one choice.
    if (!originalData) {
        resolver.ChooseMetadata(unmerged);
        return;
    }
    if (!unmergedData) {
        resolver.ChooseMetadata(original);
        return;
    }
    CustomData o;
    CustomData u;
    std::string why;
    const bool originalOk = CustomData::FromText(FromAscii(*originalData), o, why);
    const bool unmergedOk = CustomData::FromText(FromAscii(*unmergedData), u, why);
    // A version that is not a progress record never wins over one that is.
    if (originalOk != unmergedOk) {
        engine::Log::Warningf(
            "PlayGamesScript: a version of the cloud save is not a progress record ({}); the other "
            "one is kept",
            why);
        resolver.ChooseMetadata(originalOk ? original : unmerged);
        return;
    }
    // A tie goes to the unmerged version: counters 12 and 12 choose it, while 11 unmerged against
    // 12 original keeps the original.
    resolver.ChooseMetadata(u.updated >= o.updated ? unmerged : original);
}

void PlayGamesScript::LoadLocal() {
    if (ProgressStore* store = Store())
        store->Load();
    else
        engine::Log::Error("PlayGamesScript: no GameData in the scene to load");
}

void PlayGamesScript::SaveLocal() {
    if (ProgressStore* store = Store())
        store->SaveLocal();
    else
        engine::Log::Error("PlayGamesScript: no GameData in the scene to save");
}

std::string PlayGamesScript::GameDataToString() { return Store() ? Store()->GetDataString() : CustomData().ToText(); }

// The merge: the copy with the higher save counter wins (compared as unsigned 64-bit numbers).
//  - First merge on this installation: see FirstMerge.
//  - Later, the local copy newer: the best scores that are higher locally are reported again, and
//    the local copy is written to the cloud.
//  - Later, the cloud copy as new or newer: it becomes the live record.
void PlayGamesScript::StringToGameData(const std::string& cloudDataString, const std::string& localDataString) {
    CustomData cloud;
    CustomData local;
    std::string why;
    if (!CustomData::FromText(localDataString, local, why)) {
        engine::Log::Warningf("PlayGamesScript: the local copy is not a progress record ({}); taken as a new one", why);
        local = CustomData();
    }
    engine::Settings& settings = engine().settings();
    // A cloud copy that is not a progress record never replaces the live record: the local one is
    // kept and written back, so the cloud holds a good copy again (the store keeps the old
    // versions).
    if (!CustomData::FromText(cloudDataString, cloud, why)) {
        engine::Log::Warningf("PlayGamesScript: the cloud copy is not a progress record ({}); the local record is kept",
                              why);
        if (settings.GetInt("IsFirstTime", 0) == 1) settings.SetInt("IsFirstTime", 0);
        CloudMerged();
        SaveData();
        return;
    }
    ProgressStore* store = Store();
    if (settings.GetInt(kResetSetting, 0) == 1) {
        // The progress was started over here since the last cloud write: the cloud copy holds
        // the old progress, whatever its counter, and must not bring it back. The local record is
        // written over it with a counter above the cloud copy's.
        engine::Log::Infof("Progress reset on this installation: local data ({}) replaces cloud data ({})",
                           local.updated, cloud.updated);
        if (settings.GetInt("IsFirstTime", 0) == 1) settings.SetInt("IsFirstTime", 0);
        if (store) {
            CustomData& live = store->GetCustomData();
            live.updated = std::max(live.updated, cloud.updated) + 1;
        }
        CloudMerged();
        SaveData();
        return;
    }
    if (settings.GetInt("IsFirstTime", 0) == 1) {
        FirstMerge(cloud, local);
        return;
    }
    if (local.updated > cloud.updated) {
        engine::Log::Infof("Not fist time: local data ({}) > cloud data ({})", local.updated, cloud.updated);
        ReportHigherBestScores(local, cloud);
        CloudMerged();
        SaveData();
        return;
    }
    if (ProgressStore* store = Store()) store->SetData(cloud);
    CloudMerged();
}

// The first merge on this installation, which may meet a cloud copy written by another one while
// this one played on its own (offline, or before it first signed in):
//  - a copy that holds progress wins over one that holds none, whatever their counters (a new
//    cloud save, or a record written before the counter existed, never wipes what was earned);
//  - otherwise the higher counter wins, and the cloud copy on equal counters;
//  - when both hold progress and it differs, the losing copy is kept: in a dated file beside the
//    save and as a version in the cloud save's history (the cloud copy is there already; the local
//    one is committed before the winner is committed again over it).
// A winning local copy becomes the cloud copy (its higher best scores are reported again); a
// winning cloud copy becomes the live record, and is saved only when a local copy was kept (then
// to the cloud) or when it replaced a local record of a higher counter (then locally).
void PlayGamesScript::FirstMerge(const CustomData& cloud, const CustomData& local) {
    engine().settings().SetInt("IsFirstTime", 0);
    const bool cloudHolds = cloud.HoldsProgress();
    const bool localHolds = local.HoldsProgress();
    const bool localWins = cloudHolds != localHolds ? localHolds : localHolds && local.updated > cloud.updated;
    const std::uint64_t c = cloud.updated;
    const std::uint64_t l = local.updated;
    if (localWins && l > c)
        engine::Log::Infof("First time: local data ({}) > cloud data ({}); the local record is kept", l, c);
    else if (localWins)
        engine::Log::Infof("First time: local data ({}) holds progress, cloud data ({}) none; the local record is kept",
                           l, c);
    else if (c > l)
        engine::Log::Infof("First time: cloud data ({}) > local data ({})", c, l);
    else if (cloudHolds && !localHolds)
        engine::Log::Infof("First time: cloud data ({}) holds progress, local data ({}) none; the cloud record is used",
                           c, l);
    else if (c == l)
        engine::Log::Infof("First time: cloud data ({}) = local data ({}); the cloud record is used", c, l);
    else
        engine::Log::Infof("First time: cloud data ({}) and local data ({}) hold no progress; the cloud record is used",
                           c, l);
    const bool keepLoser = cloudHolds && localHolds && !cloud.SameProgress(local);
    ProgressStore* store = Store();

    if (localWins) {
        if (keepLoser) {
            // The cloud copy stays in the history under the version that the local one is
            // committed over.
            const std::string kept = store ? store->KeepReplacedCopy(cloud.ToText()) : std::string();
            engine::Log::Infof("First time: the replaced cloud data ({}) is kept in {}", c, KeptIn(kept, true));
        }
        // The copy in the cloud must stay ahead of the one its writer kept locally (one above its
        // own), or that installation's next merge would take its older record for the newer one.
        if (store && l <= c) {
            store->GetCustomData().updated = c + 1;
            engine::Log::Infof("First time: the local save counter goes from {} to {}, above the cloud copy's", l,
                               c + 1);
        }
        ReportHigherBestScores(local, cloud);
        CloudMerged();
        SaveData();
        return;
    }
    // Likewise the adopted copy is not left behind the local record it replaces: with a lower
    // counter, the next merge would bring that record back.
    CustomData adopted = cloud;
    if (l > c) {
        adopted.updated = l;
        engine::Log::Infof("First time: the cloud copy's save counter goes from {} to {}, as the local one's", c, l);
    }
    if (!keepLoser) {
        if (store) store->SetData(adopted);
        if (l > c) SaveLocal();  // so that the older local record is gone from the disk too
        CloudMerged();
        return;
    }
    // The local copy loses: it goes into a file and into the cloud save's history before the cloud
    // copy takes its place. Until the history has it the local record stays live (and saves stay
    // local), so that if both fail it is still where it was.
    const std::string localText = local.ToText();
    const std::string kept = store ? store->KeepReplacedCopy(localText) : std::string();
    engine::Ref<PlayGamesScript> self(this);
    KeepInHistory(localText, [self, adopted, kept, l](bool inHistory) {
        PlayGamesScript* bridge = self.get();
        if (!bridge) return;
        if (!inHistory && kept.empty()) {
            engine::Log::Errorf(
                "First time: the local data ({}) could not be kept; it stays the live record and the cloud copy is "
                "merged again at the next sign-in",
                l);
            bridge->engine().settings().SetInt("IsFirstTime", 1);
            return;
        }
        engine::Log::Infof("First time: the replaced local data ({}) is kept in {}", l, KeptIn(kept, inHistory));
        if (ProgressStore* data = bridge->Store()) data->SetData(adopted);
        bridge->CloudMerged();
        bridge->SaveData();  // the cloud copy becomes the newest version again
    });
}

// Commits TEXT as a version of the cloud save through an open of its own; DONE is told whether
// it was committed.
void PlayGamesScript::KeepInHistory(const std::string& text, std::function<void(bool)> done) {
    if (!Client().Initialized()) {
        done(false);  // no client: nothing would ever answer
        return;
    }
    engine::Ref<PlayGamesScript> self(this);
    Client().OpenWithManualConflictResolution(
        SAVE_NAME, engine::DataSource::ReadNetworkOnly, true, &PlayGamesScript::ResolveConflict,
        [self, bytes = ToAscii(text), done](engine::SavedGameRequestStatus status,
                                            const engine::SavedGameMetadata& game) {
            PlayGamesScript* bridge = self.get();
            if (!bridge) return;
            if (status != engine::SavedGameRequestStatus::Success) {
                engine::Log::Warningf("PlayGamesScript: the cloud save could not be opened to keep a copy ({})",
                                      engine::ToString(status));
                done(false);
                return;
            }
            bridge->Client().CommitUpdate(
                game, engine::SavedGameMetadataUpdate{}, bytes,
                [done](engine::SavedGameRequestStatus written, const engine::SavedGameMetadata&) {
                    if (written != engine::SavedGameRequestStatus::Success)
                        engine::Log::Warningf("PlayGamesScript: a copy could not be kept in the cloud save ({})",
                                              engine::ToString(written));
                    done(written == engine::SavedGameRequestStatus::Success);
                });
        });
}

// Reports the best scores that are higher in LOCAL than in CLOUD, maps first, then vehicles.
void PlayGamesScript::ReportHigherBestScores(const CustomData& local, const CustomData& cloud) {
    RecordCatalogue* maps = RecordCatalogue::Find(engine(), RecordCatalogue::Records::Maps);
    RecordCatalogue* vehicles = RecordCatalogue::Find(engine(), RecordCatalogue::Records::Vehicles);
    for (size_t i = 0; i < local.maps.size(); ++i) {
        int cloudBest = i < cloud.maps.size() ? cloud.maps[i].highscore : 0;
        if (local.maps[i].highscore > cloudBest && maps)
            AddScoreToLeaderboard(engine(), maps->RecordLeaderboardId(static_cast<int>(i)), local.maps[i].highscore);
    }
    for (size_t i = 0; i < local.vehicles.size(); ++i) {
        int cloudBest = i < cloud.vehicles.size() ? cloud.vehicles[i].highScore : 0;
        if (local.vehicles[i].highScore > cloudBest && vehicles)
            AddScoreToLeaderboard(engine(), vehicles->RecordLeaderboardId(static_cast<int>(i)),
                                  local.vehicles[i].highScore);
    }
}

void PlayGamesScript::ResetProgress() {
    ProgressStore* store = Store();
    if (!store) {
        engine::Log::Error("PlayGamesScript: no GameData in the scene to reset");
        return;
    }
    engine().settings().SetInt(kResetSetting, 1);
    store->ResetProgress();
    SaveData();
}

// ---------------------------------------------------------------- scores and achievements

void PlayGamesScript::AddScoreToLeaderboard(engine::Engine& engine, const std::string& leaderboardId,
                                            std::int64_t score) {
    engine::Log::Infof("PlayGamesScript.AddScoreToLeaderboard({}, {})", leaderboardId, score);
    auto answer = [leaderboardId](bool success) {
        engine::Log::Info("Add Score to leaderboard: " + leaderboardId + (success ? " => succedded" : " => failed"));
    };
    if (engine::GameServices* client = LiveClient(engine))
        client->ReportScore(leaderboardId, score, answer);
    else
        answer(false);  // no client to ask
}

void PlayGamesScript::UnlockAchievement(engine::Engine& engine, const std::string& id) {
    engine::Log::Infof("PlayGamesScript.UnlockAchievement({})", id);
    engine::GameServices* client = LiveClient(engine);
    if (client && client->IsAuthenticated()) client->ReportProgress(id, 100.0, nullptr);
    engine::Log::Infof("Analytics AchievementUnlocked: id={}", id);
    engine::AnalyticsOf(engine).AchievementUnlocked(id, engine.time().frameCount);
}

void PlayGamesScript::IncrementAchievement(engine::Engine& engine, const std::string& id, int stepsToIncrement) {
    if (!IsAuthenticated(engine)) return;
    LiveClient(engine)->IncrementAchievement(id, stepsToIncrement, nullptr);
}

std::string PlayGamesScript::GetGPSIdId(const std::string& name) { return GPGSIds::Get(name); }

void PlayGamesScript::IncrementAchievementByName(engine::Engine& engine, const std::string& name,
                                                 int stepsToIncrement) {
    if (!IsAuthenticated(engine)) return;
    IncrementAchievement(engine, GetGPSIdId(name), stepsToIncrement);
}

void PlayGamesScript::AchievementUnlockedByName(engine::Engine& engine, const std::string& name) {
    engine::Log::Infof("PlayGamesScript.AchievementUnlockedByName({})", name);
    if (!IsAuthenticated(engine)) return;
    UnlockAchievement(engine, GetGPSIdId(name));
}
