#!/usr/bin/env bash
# Builds the game (release) and starts it. Extra arguments go to the game, e.g. ./run.sh --fullscreen
set -euo pipefail
cd "$(dirname "$0")"
bash ./setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target regolith
exec ./build/release/regolith "$@"
