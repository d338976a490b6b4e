#!/usr/bin/env bash
# Builds the loaders' libFuzzer targets (clang-14, AddressSanitizer and UBSan) and runs each one
# for a fixed time from the checked-in corpus and the inputs of earlier faults. New inputs go to
# a scratch corpus, never into the source tree. A crash leaves its input in build/fuzz/crashes/.
#   tools/fuzz.sh [SECONDS_PER_TARGET]      (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}

if ! command -v clang++-14 >/dev/null; then
  echo "fuzz: clang++-14 is not installed (bash setup.sh --ci installs it); skipped"
  exit 0
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"

here=tests/fuzz
crashes=build/fuzz/crashes
mkdir -p "$crashes"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
declare -A dict=([ProgressRecord]=progress [SettingsFile]=template [InputScript]=script
                 [LocalizationSheet]="" [TemplateFile]=template [TemplateSpawn]=template)
status=0
for name in ProgressRecord SettingsFile InputScript LocalizationSheet TemplateFile TemplateSpawn; do
  work="$scratch/$name"
  mkdir -p "$work"
  cp -r "$here/corpus/$name/." "$here/regressions/$name/." "$work/" 2>/dev/null || true
  args=(-max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$crashes/$name-")
  if [ -n "${dict[$name]}" ]; then args+=(-dict="$here/dicts/${dict[$name]}.dict"); fi
  echo "== fuzz $name for ${seconds}s =="
  if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
       "build/fuzz/tests/fuzz/regolith_fuzz_$name" "${args[@]}" "$work" 2>"$scratch/$name.log"; then
    tail -n 40 "$scratch/$name.log"
    echo "fuzz: $name found a fault; its input is in $crashes/"
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$scratch/$name.log" | tail -n 2 || true
  fi
done
exit $status
