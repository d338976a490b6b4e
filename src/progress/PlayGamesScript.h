#pragma once
// The bridge to the game services: sign-in, the cloud copy of the progress and its merge with the
// local copy, leaderboard scores and achievements. Every other subsystem reaches the services only
// through here, and every operation is safe when the player is not signed in: saves then stay
// local and achievement calls do nothing.
//
// The client beneath (engine::GameServices) answers every request in a later frame, so a
// sign-in, an open, a read and a commit each take a frame or more; the handlers below run then.
//
// The progress store decides when the record is written; the bridge is its Cloud: it loads (the
// local copy, or the cloud copy merged into it) and commits what the store hands it. The store's
// state of the cloud copy (merged in this run or not) is the store's own.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/services/GameServices.h"
#include "progress/ProgressStore.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class PlayGamesScript : public engine::Component, public ProgressStore::Cloud {
public:
    PlayGamesScript() = default;
    PlayGamesScript(const PlayGamesScript& other) : engine::Component(other) {}
    ~PlayGamesScript() override;

    /// The name of the cloud save.
    static constexpr const char* SAVE_NAME = "Regolith";

    /// Raised after a successful sign-in.
    engine::Event<> signInEvent;
    /// Becomes its engine's bridge (and its progress store's Cloud) and reads the game-services
    /// identifiers.
    void Awake() override;
    /// First run ever: the maps' difficulty cursors go back to 0 and "IsFirstTime" is stored; then
    /// the client is configured (saved games on, debug logging on, the store and the profile from
    /// the settings, the achievements from content) and the player is signed in.
    void Start() override;
    void OnDestroy() override;

    // ---- sign-in and the services' own screens ----
    // These reach ENGINE's bridge and do nothing (or answer false) when it has none.
    static void SignIn(engine::Engine& engine);
    static bool IsAuthenticated(engine::Engine& engine);
    static void ShowAchievementsUI(engine::Engine& engine);
    static void ShowLeaderboardUI(engine::Engine& engine);
    /// One of the services' own screens is open over the game (it takes Escape first).
    static bool IsShowingUI(engine::Engine& engine);

    // ---- progress ----
    /// Not signed in: LoadLocal. Signed in: the cloud copy is read and merged.
    void LoadData() override;
    /// The store's write, at once: local until the cloud copy has been merged in this run; then
    /// to the cloud as well when signed in.
    void SaveData();
    void LoadLocal();
    /// The local save (raises the save counter).
    void SaveLocal();
    bool SignedIn() override { return IsAuthenticated(engine()); }
    /// Commits TEXT to the cloud save through an open of its own; a newer text that comes before
    /// that open answers replaces it, and the open commits the newer one.
    void Commit(std::string text) override;
    /// The live record as text.
    std::string GameDataToString();
    /// Merges a cloud text with the local text by save counter (see the .cpp); a local text that
    /// is not a progress record counts as a fresh default record, a cloud one never wins. On the
    /// first merge of an installation a copy that holds progress beats one that holds none, and a
    /// replaced copy that held other progress is kept beside the save and in the cloud's history.
    void StringToGameData(const std::string& cloudDataString, const std::string& localDataString);
    /// Starts the progress over (GameData::ResetProgress) and saves it: locally, and to the cloud
    /// when merged in this run. Until a cloud write has carried the new record up, the stored
    /// setting kResetSetting makes the next merge keep it over the cloud copy, whatever the
    /// counters say and whichever installation wrote that copy, and lifts its counter above the
    /// cloud copy's: neither the old local file nor the old cloud copy brings the progress back.
    void ResetProgress();

    // ---- scores and achievements ----
    /// Reports SCORE to the leaderboard with that identifier, signed in or not; the answer is logged.
    static void AddScoreToLeaderboard(engine::Engine& engine, const std::string& leaderboardId, std::int64_t score);
    static void UnlockAchievement(engine::Engine& engine, const std::string& id);
    static void IncrementAchievement(engine::Engine& engine, const std::string& id, int stepsToIncrement);
    /// The identifier of the GPGSIds constant named NAME; empty when there is none.
    static std::string GetGPSIdId(const std::string& name);
    static void IncrementAchievementByName(engine::Engine& engine, const std::string& name, int stepsToIncrement);
    static void AchievementUnlockedByName(engine::Engine& engine, const std::string& name);

    // ---- the answers of the client ----
    void OnSavedGameOpened(engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& game);
    void LoadGame(const engine::SavedGameMetadata& game);
    void OnSavedGameDataRead(engine::SavedGameRequestStatus status, const engine::Bytes& savedData);
    /// Commits the text the store handed over. An open asked for a load that answers after a save
    /// was asked (see the .cpp) saves as well: the live record's text, then the local save.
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

    /// The store's cloud copy has been merged in this run.
    bool IsCloudDataLoaded() const;

private:
    ProgressStore* Store() const;
    /// Opens the cloud save; FORSAVE: asked by a commit (what the answer does is isSaving's).
    void OpenSavedGame(bool forSave);
    /// The cloud copy has been merged: the store's writes go to the cloud from now on.
    void CloudMerged();
    /// The first merge on this installation (see the .cpp).
    void FirstMerge(const CustomData& cloud, const CustomData& local);
    /// Commits TEXT as a version of the cloud save; DONE(committed) follows.
    void KeepInHistory(const std::string& text, std::function<void(bool)> done);
    /// Reports the best scores that are higher in LOCAL than in CLOUD again.
    void ReportHigherBestScores(const CustomData& local, const CustomData& cloud);

    bool isSaving = false;                  ///< the pending cloud open is for a save (true) or a load
    bool commitOpenAsked_ = false;          ///< an open asked by Commit has not answered yet
    std::optional<std::string> cloudText_;  ///< the text handed over by the store, not yet committed
};
