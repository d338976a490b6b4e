#!/usr/bin/env bash
# Builds the game and every test (debug), then runs all tests with ctest.
set -euo pipefail
cd "$(dirname "$0")"
bash ./setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
ctest --preset debug -j "$(nproc)"
