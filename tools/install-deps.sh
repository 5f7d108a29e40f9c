#!/usr/bin/env bash
# Installs the Debian packages zoatrix needs, if any are missing, for one purpose:
#   tools/install-deps.sh build     building, installing and running the programs (make install)
#   tools/install-deps.sh package   the same and the Debian package (make package)
#   tools/install-deps.sh web       the same as build and the web page (make web)
#   tools/install-deps.sh [all]     the same and every test and benchmark (make build, make test)
#   tools/install-deps.sh --list PURPOSE   prints the packages of that purpose, one a line, installs nothing
set -euo pipefail

# The compiler, the libraries, the console font the 8x8 screen font is made from, and the soundfont the
# music plays with.
build_packages=(
  g++ cmake make pkg-config
  libsdl2-dev libpng-dev libx11-dev libfluidsynth-dev
  console-data
  fluid-soundfont-gm
)
# dpkg-shlibdeps and the file type checks of CPack's Debian generator.
package_packages=(dpkg-dev file)
# Only the tests and benchmarks: the frameworks, the X server and window manager they drive windows in, the
# validators of the installed files, and the tools the test scripts call.
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool openbox wmctrl x11-utils
  ffmpeg
  desktop-file-utils appstream man-db lintian
  shared-mime-info xdg-utils libglib2.0-bin
  parallel
  valgrind
  chromium
)
# The web page: emscripten, node (which emscripten's optimiser runs in) and ffmpeg (the tunes, as Opus).
web_packages=(emscripten nodejs ffmpeg)
# npm, for the page's tests: Debian's package, unless the installed node brings its own (node's own builds
# conflict with it).
command -v npm >/dev/null 2>&1 || test_packages+=(npm)

list=0
if [ "${1:-}" = --list ]; then
  list=1
  shift
fi
case "${1:-all}" in
  build) packages=("${build_packages[@]}") ;;
  package) packages=("${build_packages[@]}" "${package_packages[@]}") ;;
  web) packages=("${build_packages[@]}" "${web_packages[@]}") ;;
  all) packages=("${build_packages[@]}" "${package_packages[@]}" "${web_packages[@]}" "${test_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  *) echo "usage: tools/install-deps.sh [--list] [build|package|web|test|all]" >&2; exit 2 ;;
esac
if [ $list = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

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
