#!/usr/bin/env bash
# Builds the game and every test (debug), then runs all tests with ctest.
# JOBS=N sets the job count of the build and of ctest (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")"
bash ./setup.sh
jobs="${JOBS:-$(nproc)}"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
