#!/usr/bin/env bash
# Builds the Debian package and checks it the way a player meets it: lintian finds no error and no
# warning (at its pedantic level; what it still says is listed, and each override in
# packaging/lintian-overrides gives its reason), the desktop entry and the AppStream file
# validate, the package unpacks into a throw-away root, and the unpacked game checks its content
# and plays a few hundred frames headless from an unrelated folder, with no source tree to lean on
# (the package build compiles no source path in).
#
# With --install (as root, on a machine where the package is not installed already) it also
# installs the package with apt-get, starts the game from its menu entry under Xvfb (dex, else
# gtk-launch), checks that the window carries the entry's StartupWMClass, and removes the package
# again, checking that nothing of it is left.
#   tools/package_check.sh [--install]   (from the source tree; needs lintian, desktop-file-utils,
#                                         appstream; --install also xvfb, xauth, x11-utils, dex)
#   JOBS=N sets the build's job count (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
install_check=false
[ "${1:-}" = "--install" ] && install_check=true

cmake --preset package >/dev/null
cmake --build --preset package -j "${JOBS:-$(nproc)}"

app_id=io.github.regolith_game.Regolith

(cd build/package && rm -f regolith_*.deb && cpack -G DEB >/dev/null)
deb=$(ls build/package/regolith_*.deb)
echo "package: $deb"
dpkg-deb --info "$deb" | sed -n 's/^ *Depends:/  depends:/p'

# Lintian: errors and warnings fail the check; the informational and pedantic tags are shown.
lintian_out=$(lintian --pedantic --display-info --display-experimental --show-overrides "$deb" 2>&1 |
                grep -v '^running with root privileges' || true)
if [ -n "$lintian_out" ]; then echo "$lintian_out" | sed 's/^/  lintian: /'; fi
if echo "$lintian_out" | grep -q '^[EW]: '; then
  echo "lintian reports errors or warnings"
  exit 1
fi
echo "lintian: no error, no warning"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for f in usr/games/regolith usr/share/games/regolith/content/scenes/Game.json usr/share/applications/$app_id.desktop \
         usr/share/metainfo/$app_id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$app_id.svg \
         usr/share/icons/hicolor/48x48/apps/$app_id.png usr/share/icons/hicolor/512x512/apps/$app_id.png \
         usr/share/man/man6/regolith.6.gz usr/share/doc/regolith/copyright usr/share/doc/regolith/changelog.gz \
         usr/share/lintian/overrides/regolith; do
  [ -e "$root/$f" ] || { echo "the package lacks $f"; exit 1; }
done
ls "$root"/usr/share/games/regolith/generated/sounds/*.* >/dev/null
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$app_id.metainfo.xml"
grep -qx "Exec=/usr/games/regolith" "$root/usr/share/applications/$app_id.desktop" ||
  { echo "the desktop entry does not start /usr/games/regolith"; exit 1; }
grep -qx "StartupWMClass=$app_id" "$root/usr/share/applications/$app_id.desktop" ||
  { echo "the desktop entry names no StartupWMClass $app_id"; exit 1; }
# The translations: every language the game offers, in the entry and in the AppStream file.
for lang in ar de es fr it pl ru tr; do
  grep -q "^Comment\[$lang\]=" "$root/usr/share/applications/$app_id.desktop" ||
    { echo "the desktop entry has no $lang comment"; exit 1; }
  grep -q "<summary xml:lang=\"$lang\">" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    { echo "the AppStream file has no $lang summary"; exit 1; }
done

# The game itself (the stripped executable, its content and generated sounds) stays under 8 MiB.
game_bytes=$(du -cb --apparent-size "$root/usr/games/regolith" "$root/usr/share/games/regolith" | tail -n 1 | cut -f 1)
echo "game size: $game_bytes bytes ($(awk -v b="$game_bytes" 'BEGIN {printf "%.2f", b / 1048576}') MiB)"
if [ "$game_bytes" -ge $((8 * 1024 * 1024)) ]; then
  echo "the game is 8 MiB or more"
  exit 1
fi

home="$root/home"
mkdir -p "$home"
version=$("$root/usr/games/regolith" --version)
[ "$version" = "regolith $(dpkg-deb -f "$deb" Version)" ] || { echo "--version says \"$version\""; exit 1; }
(cd / && env -u REGOLITH_CONTENT_DIR HOME="$home" SDL_AUDIODRIVER=dummy \
   "$root/usr/games/regolith" --check-content)
status=$(cd / && env -u REGOLITH_CONTENT_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" \
   SDL_AUDIODRIVER=dummy "$root/usr/games/regolith" --headless --frames 300 | tail -n 1)
echo "installed game: $status"
case "$status" in
  '{"frame":300,'*) ;;
  *) echo "the installed game did not play 300 frames"; exit 1 ;;
esac
for f in .local/share/regolith/GameData.json .local/state/regolith/regolith.log; do
  [ -e "$home/$f" ] || { echo "the installed game wrote no ~/$f"; exit 1; }
done

if $install_check; then
  if [ "$(id -u)" -ne 0 ]; then echo "--install needs root"; exit 1; fi
  if dpkg-query -W -f='${Status}' regolith 2>/dev/null | grep -q "install ok installed"; then
    echo "regolith is installed on this machine already: the install check leaves it alone"
    exit 1
  fi
  launcher=""
  if command -v dex >/dev/null; then launcher="dex"; elif command -v gtk-launch >/dev/null; then launcher="gtk-launch"; fi
  [ -n "$launcher" ] || { echo "--install needs dex or gtk-launch"; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
  files=$(dpkg-query -L regolith | while read -r f; do [ -f "$f" ] && echo "$f"; done)
  game_pid=""
  xvfb_pid=""
  cleanup() {
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if dpkg-query -W -f='${Status}' regolith 2>/dev/null | grep -q "install ok installed"; then
      DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge regolith >/dev/null || true
    fi
    rm -rf "$root"
  }
  trap cleanup EXIT
  # A display of our own, on a free number.
  display=99
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  menu_home="$root/menu-home"
  mkdir -p "$menu_home"
  # The menu entry as a desktop starts it: by its id through the installed file.
  if [ "$launcher" = dex ]; then
    (cd / && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$menu_home" DISPLAY=":$display" \
       SDL_AUDIODRIVER=dummy dex "/usr/share/applications/$app_id.desktop" >/dev/null 2>&1)
  else
    (cd / && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$menu_home" DISPLAY=":$display" \
       SDL_AUDIODRIVER=dummy gtk-launch "$app_id" >/dev/null 2>&1)
  fi
  window=""
  for _ in $(seq 100); do
    window=$(DISPLAY=":$display" xwininfo -root -tree 2>/dev/null | awk '/"Regolith"/ {print $1; exit}')
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the menu entry opened no Regolith window"; exit 1; }
  wm_class=$(DISPLAY=":$display" xprop -id "$window" WM_CLASS)
  echo "window from the menu: $wm_class"
  case "$wm_class" in
    *"\"$app_id\", \"$app_id\""*) ;;
    *) echo "the window's class is not $app_id"; exit 1 ;;
  esac
  game_pid=$(DISPLAY=":$display" xprop -id "$window" _NET_WM_PID | awk '{print $3}')
  [ -n "$game_pid" ] || { echo "the window names no process"; exit 1; }
  sleep 2
  # SDL turns SIGTERM into a quit: the game closes as from its window's close button.
  kill "$game_pid"
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then echo "the game did not close"; exit 1; fi
  game_pid=""
  log="$menu_home/.local/state/regolith/regolith.log"
  grep -q "First frame shown" "$log" || { echo "the game started from the menu drew no frame"; exit 1; }
  [ -e "$menu_home/.config/regolith/settings.json" ] || { echo "the game kept no settings"; exit 1; }
  echo "started from the menu entry with $launcher, drew its frames and closed"

  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge regolith >/dev/null
  left=""
  for f in $files; do [ -e "$f" ] && left="$left $f"; done
  [ -z "$left" ] || { echo "the removed package left:$left"; exit 1; }
  [ ! -e /usr/share/games/regolith ] || { echo "the removed package left /usr/share/games/regolith"; exit 1; }
  echo "installed, started from the menu and removed clean"
fi
echo "package check passed"
