#!/usr/bin/env bash
# Builds the game (release) and starts it. Extra arguments go to the game, e.g. ./run.sh --fullscreen
# It builds all that `cmake --install build/release` takes (the game, its icons, man page and
# changelog). JOBS=N sets the build's job count (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")"
bash ./setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target regolith_installable
exec ./build/release/regolith "$@"
