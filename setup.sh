#!/usr/bin/env bash
# Installs the Debian 12 packages Regolith needs to build, test and run. Safe to run again:
# it only calls apt-get when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libx11-dev
  libfribidi-dev libbox2d-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev
  libmicrohttpd-dev libpq-dev libssl-dev postgresql libcurl4-openssl-dev
  fonts-dejavu-core
  python3
)

# The game services server (server/) serves HTTP with libmicrohttpd and keeps its data in
# PostgreSQL through libpq; its tests run a throw-away PostgreSQL server and speak to it with libcurl.
# CI also checks the desktop files and the Debian package (lintian; installed, started from its
# menu entry under Xvfb with dex, and removed), and fuzzes the loaders with clang's libFuzzer:
# `setup.sh --ci` adds those tools.
if [ "${1:-}" = "--ci" ]; then
  packages+=(desktop-file-utils appstream lintian xvfb xauth x11-utils dex clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
