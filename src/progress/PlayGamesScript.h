#pragma once
// The bridge to the game services: sign-in, the cloud copy of the progress and its merge with the
// local copy, leaderboard scores and achievements. Every other subsystem reaches the services only
// through here, and every operation is safe when the player is not signed in: saves then stay
// local and achievement calls do nothing.
//
// The client beneath (engine::GameServices) answers every request in a later frame, so a
// sign-in, an open, a read and a commit each take a frame or more; the handlers below run then.
#include "platform/Component.h"
#include "platform/EngineInstance.h"
#include "platform/Event.h"
#include "platform/GameServices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PlayGamesScript : public engine::Component {
public:
    PlayGamesScript() = default;
    PlayGamesScript(const PlayGamesScript& other) : engine::Component(other) {}
    ~PlayGamesScript() override;

    /// The live bridge, set on creation (a later one replaces it).
    static inline engine::EngineInstance<PlayGamesScript> Instance;
    /// The name of the cloud save.
    static constexpr const char* SAVE_NAME = "Regolith";

    /// Raised after a successful sign-in.
    engine::Event<> signInEvent;
    /// Becomes Instance and reads the game-services identifiers.
    void Awake() override;
    /// First run ever: the maps' difficulty cursors go back to 0 and "IsFirstTime" is stored; then
    /// the client is configured (saved games on, debug logging on, the store and the profile from
    /// the settings, the achievements from content) and the player is signed in.
    void Start() override;
    void OnDestroy() override;

    // ---- sign-in and the services' own screens ----
    static void SignIn();
    static bool IsAuthenticated();
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();
    /// One of the services' own screens is open over the game (it takes Escape first).
    static bool IsShowingUI();

    // ---- progress ----
    /// Not signed in: LoadLocal. Signed in: the cloud copy is read and merged.
    void LoadData();
    /// Local until the cloud copy has been merged in this run; then to the cloud when signed in.
    void SaveData();
    void LoadLocal();
    /// The local save (raises the save counter).
    void SaveLocal();
    /// The live record as text.
    std::string GameDataToString();
    /// Merges a cloud text with the local text by save counter (see the .cpp); a text that is
    /// not a progress record counts as a fresh default record.
    void StringToGameData(const std::string& cloudDataString, const std::string& localDataString);
    /// Starts the progress over (GameData::ResetProgress) and saves it: locally, and to the cloud
    /// when merged in this run. Until a cloud write has carried the new record up, the stored
    /// setting kResetSetting makes the next merge keep it over the cloud copy, whatever the
    /// counters say and whichever installation wrote that copy, and lifts its counter above the
    /// cloud copy's: neither the old local file nor the old cloud copy brings the progress back.
    void ResetProgress();

    // ---- scores and achievements ----
    /// Reports SCORE to the leaderboard with that identifier, signed in or not; the answer is logged.
    static void AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score);
    static void UnlockAchievement(const std::string& id);
    static void IncrementAchievement(const std::string& id, int stepsToIncrement);
    /// The identifier of the GPGSIds constant named NAME; empty when there is none.
    static std::string GetGPSIdId(const std::string& name);
    static void IncrementAchievementByName(const std::string& name, int stepsToIncrement);
    static void AchievementUnlockedByName(const std::string& name);

    // ---- the answers of the client ----
    void OnSavedGameOpened(engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& game);
    void LoadGame(const engine::SavedGameMetadata& game);
    void OnSavedGameDataRead(engine::SavedGameRequestStatus status, const engine::Bytes& savedData);
    /// The cloud copy gets the text of the live record from before the local save.
    void SaveGame(const engine::SavedGameMetadata& game);
    void OnSavedGameDataWritten(engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& game);
    /// Chooses between two versions of the cloud save: the one with the higher save counter, the
    /// unmerged one when they are equal; a version without data (or one that is not a progress
    /// record) loses to one with.
    static void ResolveConflict(engine::ConflictResolver& resolver, const engine::SavedGameMetadata& original,
                                const std::optional<engine::Bytes>& originalData,
                                const engine::SavedGameMetadata& unmerged,
                                const std::optional<engine::Bytes>& unmergedData);

    /// The client of the engine this bridge runs in.
    engine::GameServices& Client();
    /// The settings that configure the client: the store file ("ServicesStore", or --services),
    /// the profile's name ("ServicesPlayer") and its offline flag ("ServicesOffline" = 1).
    static constexpr const char* kPlayerSetting = "ServicesPlayer";
    static constexpr const char* kOfflineSetting = "ServicesOffline";
    /// Stored setting: 1 while a reset of the progress has not reached the cloud save yet.
    static constexpr const char* kResetSetting = "ProgressReset";

    bool IsCloudDataLoaded() const { return isCloudDataLoaded; }

private:
    void OpenSavedGame();

    bool isSaving = false;           ///< the pending cloud open is for a save (true) or a load
    bool isCloudDataLoaded = false;  ///< the cloud copy has been merged in this run
};
