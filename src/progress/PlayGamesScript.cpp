#include "progress/PlayGamesScript.h"

#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "progress/CustomData.h"
#include "progress/GPGSIds.h"
#include "progress/GameData.h"
#include "vehicle/VehicleManager.h"
#include "world/MapManager.h"

PlayGamesScript* PlayGamesScript::Instance = nullptr;

PlayGamesScript::~PlayGamesScript() {
    if (Instance == this) Instance = nullptr;
}

void PlayGamesScript::Awake() {
    Instance = this;
    GPGSIds::EnsureLoaded(engine::JoinPath(engine().config().contentDir, GPGSIds::kFile));
}

void PlayGamesScript::Start() {
    engine::Settings& settings = engine().settings();
    if (!settings.HasKey("IsFirstTime")) {
        if (MapManager::instance) MapManager::instance->ResetDifficultyLevel();
        settings.SetInt("IsFirstTime", 1);
    }
    SignIn();
}

void PlayGamesScript::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------- sign-in

void PlayGamesScript::SignIn() {
    // No game-services client answers in this build: the sign-in fails and play goes on locally.
    if (IsAuthenticated()) {
        engine::Log::Info("Authentication succedded");
        if (Instance) {
            Instance->LoadData();
            Instance->signInEvent.Raise();
        }
    } else {
        engine::Log::Info("Authentication failed");
    }
}

bool PlayGamesScript::IsAuthenticated() { return false; }

void PlayGamesScript::ShowAchievementsUI() {
    engine::Log::Info("PlayGamesScript: no achievements screen (not signed in)");
}

void PlayGamesScript::ShowLeaderboardUI() {
    engine::Log::Info("PlayGamesScript: no leaderboards screen (not signed in)");
}

// ---------------------------------------------------------------- progress

void PlayGamesScript::LoadData() {
    if (!IsAuthenticated()) {
        LoadLocal();
        return;
    }
    // With a client, the cloud save SAVE_NAME is opened here and read on its answer.
    isSaving = false;
    LoadLocal();
}

void PlayGamesScript::SaveData() {
    if (!isCloudDataLoaded) {
        engine::Log::Info("PlayGamesScript (SaveData): cloud data not loaded -> local save");
        SaveLocal();
    } else if (IsAuthenticated()) {
        engine::Log::Info("PlayGamesScript (SaveData): user authenticated -> cloud save");
        // With a client, the cloud save is opened here; its answer saves locally, then commits.
        isSaving = true;
        SaveLocal();
    } else {
        engine::Log::Info("PlayGamesScript (SaveData): user not authenticated -> local save");
        SaveLocal();
    }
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
    if (!CustomData::FromText(cloudDataString, cloud, why)) {
        engine::Log::Warningf("PlayGamesScript: the cloud copy is not a progress record ({}); taken as a new one", why);
        cloud = CustomData();
    }
    if (!CustomData::FromText(localDataString, local, why)) {
        engine::Log::Warningf("PlayGamesScript: the local copy is not a progress record ({}); taken as a new one", why);
        local = CustomData();
    }
    engine::Settings& settings = engine().settings();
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
        engine::Log::Infof("Not fist time: local data ({}) > cloud data ({})", local.updated, cloud.updated);
        for (size_t i = 0; i < local.maps.size(); ++i) {
            int cloudBest = i < cloud.maps.size() ? cloud.maps[i].highscore : 0;
            if (local.maps[i].highscore > cloudBest && MapManager::instance)
                AddScoreToLeaderboard(MapManager::instance->GetMapLeaderboardId(static_cast<int>(i)),
                                      local.maps[i].highscore);
        }
        for (size_t i = 0; i < local.vehicles.size(); ++i) {
            int cloudBest = i < cloud.vehicles.size() ? cloud.vehicles[i].highScore : 0;
            if (local.vehicles[i].highScore > cloudBest && VehicleManager::instance)
                AddScoreToLeaderboard(VehicleManager::instance->GetVehicleLeaderboardId(static_cast<int>(i)),
                                      local.vehicles[i].highScore);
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
    // Without a client the report is answered at once, as failed.
    engine::Log::Info("Add Score to leaderboard: " + leaderboardId +
                      (IsAuthenticated() ? " => succedded" : " => failed"));
}

void PlayGamesScript::UnlockAchievement(const std::string& id) {
    engine::Log::Infof("PlayGamesScript.UnlockAchievement({})", id);
    engine::Log::Infof("Analytics AchievementUnlocked: id={}", id);
}

void PlayGamesScript::IncrementAchievement(const std::string& id, int stepsToIncrement) {
    if (!IsAuthenticated()) return;
    engine::Log::Infof("PlayGamesScript.IncrementAchievement({}, {})", id, stepsToIncrement);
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
