#include "progress/PlayGamesScript.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Analytics.h"
#include "progress/CustomData.h"
#include "progress/GPGSIds.h"
#include "progress/GameData.h"
#include "progress/RecordCatalogue.h"

namespace {

// The record text travels as ASCII bytes; anything outside ASCII becomes '?', as an ASCII
// encoding does.
engine::Bytes ToAscii(const std::string& text) {
    engine::Bytes bytes(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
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

// The client of the live bridge's engine; none without a bridge.
engine::GameServices* LiveClient() {
    return PlayGamesScript::Instance ? &PlayGamesScript::Instance->Client() : nullptr;
}

}  // namespace

PlayGamesScript::~PlayGamesScript() { Instance.Release(this); }

void PlayGamesScript::Awake() {
    Instance = this;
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
    SignIn();
}

void PlayGamesScript::OnDestroy() { Instance.Release(this); }

engine::GameServices& PlayGamesScript::Client() { return engine::GameServicesOf(engine()); }

// ---------------------------------------------------------------- sign-in

void PlayGamesScript::SignIn() {
    engine::GameServices* client = LiveClient();
    if (!client || !client->Initialized()) {
        engine::Log::Info("Authentication failed");
        return;
    }
    client->Authenticate([](bool success) {
        if (!success) {
            engine::Log::Info("Authentication failed");
            return;
        }
        engine::Log::Info("Authentication succedded");
        if (Instance) {
            Instance->LoadData();
            Instance->signInEvent.Raise();
        }
    });
}

bool PlayGamesScript::IsAuthenticated() {
    engine::GameServices* client = LiveClient();
    return client && client->IsAuthenticated();
}

void PlayGamesScript::ShowAchievementsUI() {
    if (engine::GameServices* client = LiveClient())
        client->ShowAchievementsUI();
    else
        engine::Log::Info("PlayGamesScript: no achievements screen (no game services)");
}

void PlayGamesScript::ShowLeaderboardUI() {
    if (engine::GameServices* client = LiveClient())
        client->ShowLeaderboardUI();
    else
        engine::Log::Info("PlayGamesScript: no leaderboards screen (no game services)");
}

bool PlayGamesScript::IsShowingUI() {
    engine::GameServices* client = LiveClient();
    return client && client->screenOpen;
}

// ---------------------------------------------------------------- progress

void PlayGamesScript::LoadData() {
    if (!IsAuthenticated()) {
        LoadLocal();
        return;
    }
    isSaving = false;
    OpenSavedGame();
}

void PlayGamesScript::SaveData() {
    if (!isCloudDataLoaded) {
        engine::Log::Info("PlayGamesScript (SaveData): cloud data not loaded -> local save");
        SaveLocal();
    } else if (IsAuthenticated()) {
        engine::Log::Info("PlayGamesScript (SaveData): user authenticated -> cloud save");
        isSaving = true;
        OpenSavedGame();
    } else {
        engine::Log::Info("PlayGamesScript (SaveData): user not authenticated -> local save");
        SaveLocal();
    }
}

void PlayGamesScript::OpenSavedGame() {
    engine::Ref<PlayGamesScript> self(this);
    Client().OpenWithManualConflictResolution(
        SAVE_NAME, engine::DataSource::ReadCacheOrNetwork, true, &PlayGamesScript::ResolveConflict,
        [self](engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& game) {
            if (PlayGamesScript* bridge = self.get()) bridge->OnSavedGameOpened(status, game);
        });
}

void PlayGamesScript::OnSavedGameOpened(engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& game) {
    if (status == engine::SavedGameRequestStatus::Success) {
        if (isSaving)
            SaveGame(game);
        else
            LoadGame(game);
    } else {
        if (isSaving)
            SaveLocal();
        else
            LoadLocal();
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
    const std::string localText = GameDataToString();
    if (savedData.empty()) {
        // A new cloud save holds nothing yet. On the first merge a fresh record would replace the
        // local one, and with it everything this installation earned before it first signed in
        // (played offline, or before the game had services): that progress is kept instead and
        // becomes the cloud copy.
        CustomData local;
        std::string why;
        engine::Settings& settings = engine().settings();
        if (settings.GetInt("IsFirstTime", 0) == 1 && CustomData::FromText(localText, local, why) &&
            local.updated > 0) {
            engine::Log::Infof("First time: the cloud save is new; local data ({}) is kept", local.updated);
            settings.SetInt("IsFirstTime", 0);
            isCloudDataLoaded = true;
            SaveData();
            return;
        }
    }
    // A new cloud save otherwise counts as a fresh default record.
    const std::string cloud = savedData.empty() ? CustomData().ToText() : FromAscii(savedData);
    StringToGameData(cloud, localText);
}

void PlayGamesScript::SaveGame(const engine::SavedGameMetadata& game) {
    const std::string text = GameDataToString();
    SaveLocal();
    engine::Ref<PlayGamesScript> self(this);
    Client().CommitUpdate(game, engine::SavedGameMetadataUpdate{}, ToAscii(text),
                          [self](engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& written) {
                              if (PlayGamesScript* bridge = self.get()) bridge->OnSavedGameDataWritten(status, written);
                          });
}

void PlayGamesScript::OnSavedGameDataWritten(engine::SavedGameRequestStatus status, const engine::SavedGameMetadata&) {
    if (status == engine::SavedGameRequestStatus::Success)
        engine::Log::Info("Written to the cloud was succesful");
    else
        engine::Log::Info("Written to the cloud was unsuccesful");
}

void PlayGamesScript::ResolveConflict(engine::ConflictResolver& resolver, const engine::SavedGameMetadata& original,
                                      const std::optional<engine::Bytes>& originalData,
                                      const engine::SavedGameMetadata& unmerged,
                                      const std::optional<engine::Bytes>& unmergedData) {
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
    resolver.ChooseMetadata(u.updated >= o.updated ? unmerged : original);
}

void PlayGamesScript::LoadLocal() {
    if (GameData::instance)
        GameData::instance->Load();
    else
        engine::Log::Error("PlayGamesScript: no GameData in the scene to load");
}

void PlayGamesScript::SaveLocal() {
    if (GameData::instance)
        GameData::instance->Save();
    else
        engine::Log::Error("PlayGamesScript: no GameData in the scene to save");
}

std::string PlayGamesScript::GameDataToString() {
    return GameData::instance ? GameData::instance->GetDataString() : CustomData().ToText();
}

// The merge: the copy with the higher save counter wins (compared as unsigned 64-bit numbers).
//  - First merge on this installation: the cloud copy becomes the live record, whatever the
//    counters say; nothing is saved.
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
        isCloudDataLoaded = true;
        SaveData();
        return;
    }
    GameData* store = GameData::instance;
    if (settings.GetInt("IsFirstTime", 0) == 1) {
        settings.SetInt("IsFirstTime", 0);
        if (cloud.updated > local.updated)
            engine::Log::Infof("First time: cloud data ({}) > local data ({})", cloud.updated, local.updated);
        if (store) store->SetData(cloud);
        isCloudDataLoaded = true;
        return;
    }
    if (local.updated > cloud.updated) {
        RecordCatalogue* maps = RecordCatalogue::Find(engine(), RecordCatalogue::Records::Maps);
        RecordCatalogue* vehicles = RecordCatalogue::Find(engine(), RecordCatalogue::Records::Vehicles);
        engine::Log::Infof("Not fist time: local data ({}) > cloud data ({})", local.updated, cloud.updated);
        for (size_t i = 0; i < local.maps.size(); ++i) {
            int cloudBest = i < cloud.maps.size() ? cloud.maps[i].highscore : 0;
            if (local.maps[i].highscore > cloudBest && maps)
                AddScoreToLeaderboard(maps->RecordLeaderboardId(static_cast<int>(i)), local.maps[i].highscore);
        }
        for (size_t i = 0; i < local.vehicles.size(); ++i) {
            int cloudBest = i < cloud.vehicles.size() ? cloud.vehicles[i].highScore : 0;
            if (local.vehicles[i].highScore > cloudBest && vehicles)
                AddScoreToLeaderboard(vehicles->RecordLeaderboardId(static_cast<int>(i)), local.vehicles[i].highScore);
        }
        isCloudDataLoaded = true;
        SaveData();
        return;
    }
    if (store) store->SetData(cloud);
    isCloudDataLoaded = true;
}

// ---------------------------------------------------------------- scores and achievements

void PlayGamesScript::AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score) {
    engine::Log::Infof("PlayGamesScript.AddScoreToLeaderboard({}, {})", leaderboardId, score);
    auto answer = [leaderboardId](bool success) {
        engine::Log::Info("Add Score to leaderboard: " + leaderboardId + (success ? " => succedded" : " => failed"));
    };
    if (engine::GameServices* client = LiveClient())
        client->ReportScore(leaderboardId, score, answer);
    else
        answer(false);  // no client to ask
}

void PlayGamesScript::UnlockAchievement(const std::string& id) {
    engine::Log::Infof("PlayGamesScript.UnlockAchievement({})", id);
    engine::GameServices* client = LiveClient();
    if (client && client->IsAuthenticated()) client->ReportProgress(id, 100.0, nullptr);
    engine::Log::Infof("Analytics AchievementUnlocked: id={}", id);
    if (Instance) engine::AnalyticsOf(Instance->engine()).AchievementUnlocked(id, Instance->time().frameCount);
}

void PlayGamesScript::IncrementAchievement(const std::string& id, int stepsToIncrement) {
    if (!IsAuthenticated()) return;
    LiveClient()->IncrementAchievement(id, stepsToIncrement, nullptr);
}

std::string PlayGamesScript::GetGPSIdId(const std::string& name) { return GPGSIds::Get(name); }

void PlayGamesScript::IncrementAchievementByName(const std::string& name, int stepsToIncrement) {
    if (!IsAuthenticated()) return;
    IncrementAchievement(GetGPSIdId(name), stepsToIncrement);
}

void PlayGamesScript::AchievementUnlockedByName(const std::string& name) {
    engine::Log::Infof("PlayGamesScript.AchievementUnlockedByName({})", name);
    if (!IsAuthenticated()) return;
    UnlockAchievement(GetGPSIdId(name));
}
