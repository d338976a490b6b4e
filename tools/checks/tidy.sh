#!/usr/bin/env bash
# clang-tidy's bug-finding checks and the static analyzer (.clang-tidy at the root) over the game's
# sources in src/ and the services server's in server/src/, their headers included; any finding
# fails.
#
# Cost: the whole of src/ is about 15 minutes of CPU (8 minutes on 2 cores, measured on the
# development machine), too much for every run of a CI that must stay under 45 minutes on 2 cores.
# So by default only the translation units that changed against a base are checked, in parallel
# (one clang-tidy per core): the sources changed since BASE and every source that includes a
# changed header, directly or through other headers.
#   REGOLITH_LINT_BASE=REV  compare with REV (default: the merge base with main, else HEAD~1)
#   REGOLITH_LINT_BASE=all  check every source
#   REGOLITH_LINT_JOBS=N    clang-tidy processes at a time (default: one per core)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build/debug
cmake --preset debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

base="${REGOLITH_LINT_BASE:-}"
if [ -z "$base" ]; then
    base=$(git merge-base HEAD main 2>/dev/null || true)
    # On main itself the merge base is HEAD: check what the last commit changed.
    if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then base=$(git rev-parse HEAD~1 2>/dev/null || echo all); fi
fi

mapfile -t units < <(python3 tools/checks/tidy_targets.py "$build" "$base" | sed '/^$/d')
if [ "${#units[@]}" -eq 0 ]; then
    echo "clang-tidy: no source changed against $base"
    exit 0
fi
jobs="${REGOLITH_LINT_JOBS:-$(nproc)}"
echo "clang-tidy: ${#units[@]} source(s) against $base, $jobs at a time"
# run-clang-tidy takes file patterns: anchor each path so it names that file only.
patterns=()
for u in "${units[@]}"; do patterns+=("^$(printf '%s' "$u" | sed 's/[.[\*^$+?(){}|]/\\&/g')\$"); done
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "${patterns[@]}"
