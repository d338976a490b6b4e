#!/usr/bin/env bash
# A throw-away PostgreSQL for the server's tests, on 127.0.0.1 and a free port, in a temporary
# folder. STATE is a folder this script keeps its notes in:
#   STATE/conninfo   libpq's connection string to the cluster's "postgres" database, once it runs
#   STATE/skipped    why no cluster could start (the tests then skip and say so)
#   tests/server/postgres.sh start STATE
#   tests/server/postgres.sh stop STATE
# PostgreSQL refuses to run as root: as root the cluster belongs to the postgres user (made by
# Debian's postgresql package). The cluster skips fsync: a test kills the server, not the
# database, and nothing here needs to outlive a power cut.
set -uo pipefail
action="${1:?start or stop}"
state="${2:?state folder}"
mkdir -p "$state"

bindir=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bindir="$d"; break; fi
done

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then su postgres -s /bin/sh -c "$1"; else sh -c "$1"; fi
}

stop_cluster() {
  if [ -f "$state/datadir" ] && [ -n "$bindir" ]; then
    data=$(cat "$state/datadir")
    if [ -d "$data" ]; then
      as_owner "'$bindir/pg_ctl' -D '$data' -m immediate -w stop" >/dev/null 2>&1 || true
      rm -rf "$(dirname "$data")"
    fi
  fi
  rm -f "$state/conninfo" "$state/datadir" "$state/skipped"
}

skip() {
  echo "$1" > "$state/skipped"
  echo "PostgreSQL fixture: $1 (the server's tests skip)"
  exit 0
}

case "$action" in
  stop)
    stop_cluster
    exit 0
    ;;
  start)
    stop_cluster  # one left by a run that was cut short
    [ -n "$bindir" ] || skip "no PostgreSQL server binaries in /usr/lib/postgresql/*/bin (install postgresql)"
    if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
      skip "running as root and there is no postgres user to run PostgreSQL as"
    fi
    top=$(mktemp -d /tmp/regolith-pg.XXXXXX)
    chmod 755 "$top"
    data="$top/data"
    mkdir -p "$data"
    [ "$(id -u)" -eq 0 ] && chown postgres "$data" "$top"
    echo "$data" > "$state/datadir"
    if ! as_owner "'$bindir/initdb' -D '$data' -A trust -U postgres -E UTF8 --no-locale" > "$top/initdb.log" 2>&1; then
      skip "initdb failed: $(tail -n 3 "$top/initdb.log" | tr '\n' ' ')"
    fi
    # A free port: the kernel picks one, and a few tries cover a race with another process.
    for attempt in 1 2 3 4 5; do
      port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
      opts="-p $port -k $top -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c max_connections=300"
      if as_owner "'$bindir/pg_ctl' -D '$data' -l '$top/server.log' -o '$opts' -w -t 30 start" >/dev/null 2>&1; then
        echo "host=127.0.0.1 port=$port user=postgres dbname=postgres" > "$state/conninfo"
        echo "PostgreSQL fixture: running on 127.0.0.1:$port ($data)"
        exit 0
      fi
    done
    skip "PostgreSQL did not start: $(tail -n 3 "$top/server.log" 2>/dev/null | tr '\n' ' ')"
    ;;
  *)
    echo "usage: $0 start|stop STATE" >&2
    exit 2
    ;;
esac
