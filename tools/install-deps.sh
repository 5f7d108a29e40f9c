#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing zoatrix need, if any are missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl2-dev libpng-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  console-data
  xvfb xauth xdotool
  openbox wmctrl libx11-dev
  libfluidsynth-dev fluid-soundfont-gm
  ffmpeg
  desktop-file-utils appstream man-db lintian dpkg-dev file
  parallel
  emscripten chromium nodejs
)
# npm: Debian's package, unless the installed node brings its own (node's own builds conflict with it).
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
