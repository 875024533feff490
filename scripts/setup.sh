#!/usr/bin/env bash
# Installs every Debian package Tallybrook needs to build, test and run. Safe to run again.
set -euo pipefail

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

PKGS_MAIN=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev
  libgl-dev libvulkan-dev
  libsodium-dev libbenchmark-dev
  xvfb xauth
  poppler-utils fonts-dejavu-core
)
PKGS_BACKPORTS=(libsqlcipher-dev sqlcipher)

have_all() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || return 1
  done
}

# SQLCipher 4.6 lives in bookworm-backports. Add that suite by reusing the mirror this machine already
# uses, so no host name is written by this script.
add_backports() {
  local list=/etc/apt/sources.list.d/tallybrook-backports.sources
  [ -f "$list" ] && return 0
  if grep -rqs 'bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null; then return 0; fi
  local uri=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1=="deb" && $0 !~ /security/ {for(i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' /etc/apt/sources.list)
  fi
  if [ -z "$uri" ]; then echo "setup: no Debian source entry found to derive bookworm-backports from" >&2; return 1; fi
  $SUDO tee "$list" >/dev/null <<SRC
Types: deb
URIs: $uri
Suites: bookworm-backports
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  echo updated > /tmp/.tallybrook-apt-stale
}

sqlcipher_ok() {
  have_all "${PKGS_BACKPORTS[@]}" || return 1
  local v
  v=$(dpkg-query -W -f='${Version}' libsqlcipher-dev 2>/dev/null)
  dpkg --compare-versions "$v" ge 4.6
}

if have_all "${PKGS_MAIN[@]}" && sqlcipher_ok; then
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
add_backports
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${PKGS_MAIN[@]}"
$SUDO apt-get install -y -qq --no-install-recommends -t bookworm-backports "${PKGS_BACKPORTS[@]}"
sqlcipher_ok || { echo "setup: SQLCipher 4.6 or newer is required" >&2; exit 1; }
