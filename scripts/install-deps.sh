#!/usr/bin/env bash
# Installs the Debian packages Zenqaro needs to build, run and test, when they are missing.
# As root it runs apt-get non-interactively; otherwise it prints the one line to run.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libncurses-dev libpng-dev zlib1g-dev libcairo2-dev libsdl2-dev console-setup-linux
  libgtest-dev libgmock-dev libbenchmark-dev libswe-dev
  libgeonames-dev libhowardhinnant-date-dev tzdata
  clang libclang-rt-14-dev ncurses-base tmux
  libpaper-dev libpaper1
  cups cups-client poppler-utils
  libcli11-dev nlohmann-json3-dev
  libpango1.0-dev libfontconfig-dev fonts-dejavu-core librsvg2-bin libxml2-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Zenqaro needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
