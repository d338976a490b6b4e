#pragma once
// The bridge to the game services: sign-in, the cloud copy of the progress and its merge with the
// local copy, leaderboard scores and achievements. Every other subsystem reaches the services only
// through here, and every operation is safe when the player is not signed in: saves then stay
// local and achievement calls do nothing.
//
// This build has no game-services client yet: sign-in answers "failed", so loads and saves go
// through the local progress store, and leaderboard and achievement calls are logged.
#include "platform/Component.h"
#include "platform/Event.h"

#include <cstdint>
#include <string>

class PlayGamesScript : public engine::Component {
public:
    PlayGamesScript() = default;
    PlayGamesScript(const PlayGamesScript& other) : engine::Component(other) {}
    ~PlayGamesScript() override;

    /// The live bridge, set on creation (a later one replaces it).
    static PlayGamesScript* Instance;
    /// The name of the cloud save.
    static constexpr const char* SAVE_NAME = "Regolith";

    /// Raised after a successful sign-in.
    engine::Event<> signInEvent;
    /// Becomes Instance and reads the game-services identifiers.
    void Awake() override;
    /// First run ever: the maps' difficulty cursors go back to 0 and "IsFirstTime" is stored; then
    /// the player is signed in.
    void Start() override;
    void OnDestroy() override;

    // ---- sign-in and the services' own screens ----
    static void SignIn();
    static bool IsAuthenticated();
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();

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

    // ---- scores and achievements ----
    /// Reports SCORE to the leaderboard with that identifier, signed in or not; the answer is logged.
    static void AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score);
    static void UnlockAchievement(const std::string& id);
    static void IncrementAchievement(const std::string& id, int stepsToIncrement);
    /// The identifier of the GPGSIds constant named NAME; empty when there is none.
    static std::string GetGPSIdId(const std::string& name);
    static void IncrementAchievementByName(const std::string& name, int stepsToIncrement);
    static void AchievementUnlockedByName(const std::string& name);

    bool IsCloudDataLoaded() const { return isCloudDataLoaded; }

private:
    bool isSaving = false;           ///< the pending cloud open is for a save (true) or a load
    bool isCloudDataLoaded = false;  ///< the cloud copy has been merged in this run
};
