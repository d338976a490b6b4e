#pragma once
// Where the game keeps the player's files, after the XDG base-directory rules: saves and the
// services store in the data folder, the settings in the config folder, the log in the state
// folder; and the one-time move of the files an older game kept all in the data folder.
#include "platform/io/Environment.h"

#include <string>
#include <vector>

namespace engine {

/// The three folders of the player's files.
struct UserFolders {
    std::string data;    ///< saves (GameData.json), the services store, analytics, the lock file
    std::string config;  ///< settings.json
    std::string state;   ///< regolith.log
};

/// $XDG_DATA_HOME/regolith, $XDG_CONFIG_HOME/regolith and $XDG_STATE_HOME/regolith; a variable
/// that is unset, empty or a relative path is ignored, as the rules ask, for ~/.local/share,
/// ~/.config and ~/.local/state. Without a HOME either, all three are "regolith-data" in the
/// working folder.
UserFolders DefaultUserFolders(const EnvironmentReader& environment = ProcessEnvironment);

/// Everything in one folder (--data-dir DIR).
UserFolders SingleFolder(const std::string& dir);

/// Creates the three folders; false with WHY naming the one that cannot be made.
bool MakeUserFolders(const UserFolders& folders, std::string& why);

/// Moves the files an older game kept in the data folder to the folders they belong in now:
/// settings.json to the config folder and regolith.log to the state folder (nothing when they
/// are the same folder). Each is copied, flushed to disk and renamed into place before the old
/// one is removed, so a kill at any moment leaves at least one whole copy, and the next call
/// finishes the move (a copy left identical to the old file means only the removal was missed).
/// When both places hold different files the new place wins and the old file is kept beside
/// itself as "NAME.older-layout-YYYYMMDD-HHMMSS". Returns what it did or could not do, one line
/// each, for the log (empty when there was nothing to move). The folders must exist.
std::vector<std::string> MoveOlderLayout(const UserFolders& folders);

}  // namespace engine
