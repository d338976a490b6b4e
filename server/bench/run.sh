#!/usr/bin/env bash
# Runs the services server's load bench: a throw-away PostgreSQL, a fresh database, two server
# instances on it, N players for a few seconds, then the rank query on a board of a million scores.
#   server/bench/run.sh [BUILD_DIR] [PLAYERS] [SECONDS] [RANK_SCORES]
# BUILD_DIR defaults to build/release (cmake --preset release && cmake --build --preset release).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
players="${2:-64}"
seconds="${3:-5}"
scores="${4:-1000000}"
server="$build/server/regolith-services"
bench="$build/server/regolith_services_bench"
[ -x "$server" ] && [ -x "$bench" ] || { echo "build $server and $bench first"; exit 1; }

state=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  bash tests/server/postgres.sh stop "$state" >/dev/null
  rm -rf "$state"
}
trap cleanup EXIT
bash tests/server/postgres.sh start "$state"
[ -f "$state/conninfo" ] || { echo "PostgreSQL did not start"; exit 1; }
admin=$(cat "$state/conninfo")
db="${admin/dbname=postgres/dbname=bench}"
psql "$admin" -qc "CREATE DATABASE bench"

urls=""
for i in 1 2; do
  log="$state/server$i.log"
  "$server" --listen 127.0.0.1:0 --db "$db" --rate 0 --address-rate 0 > "$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do grep -q '"event":"listening"' "$log" && break; sleep 0.05; done
  port=$(sed -n 's/.*"event":"listening".*"port":\([0-9]*\).*/\1/p' "$log")
  [ -n "$port" ] || { cat "$log"; exit 1; }
  urls="${urls:+$urls,}http://127.0.0.1:$port"
done
echo "instances: $urls"
"$bench" --url "$urls" --db "$db" --players "$players" --seconds "$seconds" --rank-scores "$scores"
