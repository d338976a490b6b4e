#!/usr/bin/env bash
# Builds the Debian package and checks it the way a player meets it: the desktop entry and the
# AppStream file validate, the package unpacks into a throw-away root, and the unpacked game
# checks its content and plays a few hundred frames headless from an unrelated folder, with no
# source tree to lean on (the package build compiles no source path in).
#   tools/package_check.sh            (from the source tree; needs desktop-file-utils, appstream)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"

app_id=example.regolith.Regolith
desktop-file-validate "build/package/packaging/$app_id.desktop"
appstreamcli validate --no-net --explain "build/package/packaging/$app_id.metainfo.xml"

(cd build/package && rm -f regolith_*.deb regolith-services_*.deb && cpack -G DEB >/dev/null)
deb=$(ls build/package/regolith_*.deb)
echo "package: $deb"
dpkg-deb --info "$deb" | sed -n 's/^ *Depends:/  depends:/p'

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for f in usr/bin/regolith usr/share/regolith/content/scenes/Game.json usr/share/applications/$app_id.desktop \
         usr/share/metainfo/$app_id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$app_id.svg \
         usr/share/icons/hicolor/48x48/apps/$app_id.png usr/share/icons/hicolor/512x512/apps/$app_id.png \
         usr/share/man/man6/regolith.6.gz usr/share/doc/regolith/copyright; do
  [ -e "$root/$f" ] || { echo "the package lacks $f"; exit 1; }
done
ls "$root"/usr/share/regolith/generated/sounds/*.* >/dev/null

# The game itself (the stripped executable, its content and generated sounds) stays under 8 MiB.
game_bytes=$(du -cb --apparent-size "$root/usr/bin/regolith" "$root/usr/share/regolith" | tail -n 1 | cut -f 1)
echo "game size: $game_bytes bytes ($(awk -v b="$game_bytes" 'BEGIN {printf "%.2f", b / 1048576}') MiB)"
if [ "$game_bytes" -ge $((8 * 1024 * 1024)) ]; then
  echo "the game is 8 MiB or more"
  exit 1
fi

home="$root/home"
mkdir -p "$home"
(cd / && env -u REGOLITH_CONTENT_DIR HOME="$home" XDG_DATA_HOME="$home/data" SDL_AUDIODRIVER=dummy \
   "$root/usr/bin/regolith" --check-content)
status=$(cd / && env -u REGOLITH_CONTENT_DIR HOME="$home" XDG_DATA_HOME="$home/data" SDL_AUDIODRIVER=dummy \
   "$root/usr/bin/regolith" --headless --frames 300 --autoplay --data-dir "$home/data/regolith" | tail -n 1)
echo "installed game: $status"
case "$status" in
  '{"frame":300,'*) ;;
  *) echo "the installed game did not play 300 frames"; exit 1 ;;
esac
# The services server's own package: its executable finds the installed config beside it and
# gets as far as the database (none listens on port 1).
server_deb=$(ls build/package/regolith-services_*.deb)
echo "package: $server_deb"
dpkg-deb --info "$server_deb" | sed -n 's/^ *Depends:/  depends:/p'
server_root="$root/services"
mkdir -p "$server_root"
dpkg-deb -x "$server_deb" "$server_root"
for f in usr/bin/regolith-services usr/share/regolith-services/config.json usr/share/man/man1/regolith-services.1.gz \
         usr/share/doc/regolith-services/copyright; do
  [ -e "$server_root/$f" ] || { echo "the services package lacks $f"; exit 1; }
done
[ ! -e "$root/usr/bin/regolith-services" ] || { echo "the game's package carries the services server"; exit 1; }
"$server_root/usr/bin/regolith-services" --version
set +e
start=$(cd / && "$server_root/usr/bin/regolith-services" --db "host=127.0.0.1 port=1 connect_timeout=2" --db-wait 0 2>&1)
status=$?
set -e
echo "installed server: $(printf '%s' "$start" | tail -n 1)"
if [ "$status" -ne 1 ] || ! printf '%s' "$start" | grep -q '"event":"database"'; then
  echo "the installed server did not read its config and reach for the database (status $status)"
  exit 1
fi
echo "package check passed"
