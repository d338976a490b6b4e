#!/usr/bin/env bash
# Builds the Debian package and installs it with apt-get: as root directly, otherwise through
# sudo (the same as setup.sh does for the build's packages).
#   bash tools/install_package.sh     (JOBS=N sets the build's job count; default: the processors)
set -euo pipefail
cd "$(dirname "$0")/.."
bash ./setup.sh
cmake --preset package >/dev/null
cmake --build --preset package -j "${JOBS:-$(nproc)}"
(cd build/package && rm -f regolith_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$PWD"/build/package/regolith_*.deb)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
echo "installed $(basename "$deb"): start Regolith from the Games menu, or run /usr/games/regolith"
