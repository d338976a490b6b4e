#pragma once
// The game as the application runner sees it: its registrations, its scene and its checks.
#include "platform/app/App.h"

namespace Regolith {

/// Everything RunApp needs to start Regolith.
engine::GameSetup MakeGameSetup();

}  // namespace Regolith
