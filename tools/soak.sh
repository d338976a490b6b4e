#!/usr/bin/env bash
# A soak of the whole game: the sanitizer build plays itself headless with a vehicle that cannot
# die (--autoplay --undead), so it drives through every stage and level, for a given time.
# Prints the frames played, the furthest level and stage reached, and resident memory sampled
# over the run (a curve that stays flat means nothing leaks).
#   tools/soak.sh SECONDS [MAP]     (MAP: the map index to select, default 0)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: tools/soak.sh SECONDS [MAP]}
map=${2:-0}
case "$seconds$map" in *[!0-9]*) echo "soak: SECONDS and MAP are whole numbers"; exit 2 ;; esac

cmake --preset asan >/dev/null
cmake --build --preset asan -j "${JOBS:-$(nproc)}" --target regolith

data=$(mktemp -d)
out=$(mktemp)
trap 'rm -rf "$data" "$out"' EXIT
# The selected map comes from the stored settings, as a player's choice does.
printf '{"version": 1, "values": {"MapToPlay": %d, "MapLevelToPlay": 0, "GDPR": 0}}\n' "$map" >"$data/settings.json"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp" \
  build/asan/regolith --headless --autoplay --undead --seed 7 --status-every 600 --data-dir "$data" >"$out" 2>&1 &
pid=$!
samples=()
start=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
  now=$(date +%s)
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && samples+=("$((now - start)) $rss")
  if [ $((now - start)) -ge "$seconds" ]; then
    # A background job of a script ignores SIGINT, so the run is ended with SIGTERM.
    kill -TERM "$pid" 2>/dev/null || true
    break
  fi
  sleep 5
done
wait "$pid" || true

last=$(grep '^{"frame"' "$out" | tail -n 1 || true)
if [ -z "$last" ]; then
  echo "soak: the game printed no status line:"; tail -n 30 "$out"; exit 1
fi
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$out"; then
  echo "soak: the sanitizers reported a fault:"; grep -E -A20 "ERROR: |runtime error:" "$out" | head -n 60; exit 1
fi
frames=$(sed -E 's/.*"frame":([0-9]+).*/\1/' <<<"$last")
best=$(grep '^{"frame"' "$out" | sed -E 's/.*"level":([0-9]+),"stage":([0-9]+).*/\1 \2/' | sort -n -k1,1 -k2,2 | tail -n 1)
echo "soak: ${seconds}s on map $map, $frames frames, furthest level ${best% *} stage ${best#* }"
echo "soak: resident memory (seconds, MiB):"
n=${#samples[@]}
step=$(( n > 12 ? n / 12 : 1 ))
for ((i = 0; i < n; i += step)); do
  read -r t kb <<<"${samples[$i]}"
  printf '  %5d s  %6.1f MiB\n' "$t" "$(awk -v k="$kb" 'BEGIN {print k / 1024}')"
done
if [ "$n" -ge 4 ]; then
  # Flat: after the first quarter (caches filling), memory grows by less than a fifth.
  read -r _ early <<<"${samples[$((n / 4))]}"
  read -r _ late <<<"${samples[$((n - 1))]}"
  growth=$(awk -v a="$early" -v b="$late" 'BEGIN {printf "%.1f", (b - a) * 100 / a}')
  echo "soak: memory from a quarter in to the end: ${growth}%"
  awk -v a="$early" -v b="$late" 'BEGIN {exit !(b <= a * 1.2)}' || { echo "soak: memory keeps growing"; exit 1; }
fi
