#!/bin/bash
# The Debian package on a clean system, run by hand as root (never by make test: it debootstraps):
#   sudo tests/dist/clean_install.sh [PACKAGE.deb [BUILD_DIR]]   (defaults: build-deb/zoatrix_*.deb, build-deb)
# A minimal system of this machine's Debian release (debootstrap --variant=minbase, this machine's apt
# sources) in ROOT (default /tmp/zoatrix-clean-root; KEEP=1 keeps it, an existing one is used again)
# installs the package with apt and only its Depends; an ordinary user there runs the installed programs
# from another folder, their pictures and zoalab's table are compared with the build tree's, and with Xvfb
# on this machine zoatrix opens a window as its menu entry starts it and reelshow plays a tune through
# SDL's disk audio driver (sound only with a soundfont). Then dpkg -r and -P must leave nothing of the
# package behind; the same again with its Recommends.
set -u
cd "$(dirname "$0")/../.." || exit 2
DEB=$(readlink -f "${1:-$(ls build-deb/zoatrix_*.deb | tail -n 1)}")
BUILD=$(readlink -f "${2:-build-deb}")
ROOT=${ROOT:-/tmp/zoatrix-clean-root}
SUITE=$(. /etc/os-release && echo "$VERSION_CODENAME")
MIRROR=${MIRROR:-http://deb.debian.org/debian}
HOST_WORK=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
in_root() { chroot "$ROOT" /usr/bin/env DEBIAN_FRONTEND=noninteractive /bin/sh -c "$1"; }
as_user() { chroot "$ROOT" su tester -s /bin/sh -c "cd /home/tester/other && $1"; }

[ "$(id -u)" = 0 ] || { echo "run as root" >&2; exit 2; }
[ -f "$DEB" ] && [ -x "$BUILD/shell/zoatrix" ] || { echo "no package $DEB or build $BUILD" >&2; exit 2; }
command -v debootstrap >/dev/null || apt-get install -y debootstrap >/dev/null || exit 2

XVFB_PID=
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID"
  umount "$ROOT/proc" 2>/dev/null
  [ "${KEEP:-0}" = 1 ] || rm -rf "$ROOT"
  rm -rf "$HOST_WORK"
}
trap cleanup EXIT

if [ ! -f "$ROOT/etc/debian_version" ]; then
  echo "debootstrap $SUITE into $ROOT"
  debootstrap --variant=minbase "$SUITE" "$ROOT" "$MIRROR" >"$HOST_WORK/debootstrap.log" 2>&1 ||
    { tail "$HOST_WORK/debootstrap.log"; exit 2; }
  rm -f "$ROOT/etc/apt/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && cp "$f" "$ROOT$f"
  done
  chroot "$ROOT" useradd -m tester
fi
mountpoint -q "$ROOT/proc" || mount -t proc proc "$ROOT/proc"
in_root 'apt-get update -qq && apt-get upgrade -qq -y >/dev/null 2>&1' || exit 2
in_root 'dpkg -s zoatrix >/dev/null 2>&1' && { echo "zoatrix is already installed in $ROOT" >&2; exit 2; }
cp "$DEB" "$ROOT/tmp/zoatrix.deb"

# What the build tree's programs show and print, from a folder of their own.
(
  cd "$HOST_WORK" || exit 2
  printf 'wait 3000\nshot zoatrix.png\nkey Esc\nwait 800\nkey Esc\nwait 800\nkey y\nwait 5000\n' >zoatrix.script
  printf 'wait 300\nshot reelshow.png\nkey Esc\nwait 1000\n' >reelshow.script
  "$BUILD/shell/zoatrix" --headless --script zoatrix.script DEMO
  "$BUILD/player/reelshow" --headless --script reelshow.script "$BUILD/samples/DEMO.FLC"
  "$BUILD/tools/zoalab/zoalab" DEMO --ticks 100 --seed 1 >zoalab.csv
) || exit 2

if command -v Xvfb >/dev/null; then
  DISPLAY_NUMBER=$((200 + RANDOM % 300))
  Xvfb ":$DISPLAY_NUMBER" -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  sleep 2
else
  echo "no Xvfb here: the window and the sound are not tried"
fi

check_installed() {  # $1: what was installed
  local other=/home/tester/other
  in_root "rm -rf $other /home/tester/.local/share/zoatrix && mkdir $other && chown tester $other"
  cp "$HOST_WORK"/*.script "$ROOT$other/"
  for program in zoatrix reelshow zoalab flicframes rscbuild; do
    [ "$(as_user "$program --version")" = "$program $(dpkg-deb -f "$DEB" Version)" ] ||
      fail "$1: $program --version"
  done
  as_user 'zoatrix --headless --script zoatrix.script DEMO' || fail "$1: zoatrix --headless exit $?"
  as_user 'reelshow --headless --script reelshow.script /usr/share/zoatrix/samples/DEMO.FLC' ||
    fail "$1: reelshow --headless exit $?"
  as_user 'zoalab DEMO --ticks 100 --seed 1 >zoalab.csv' || fail "$1: zoalab exit $?"
  for f in zoatrix.png reelshow.png zoalab.csv; do
    cmp -s "$HOST_WORK/$f" "$ROOT$other/$f" || fail "$1: $f differs from the build tree's"
  done
  if [ -n "$XVFB_PID" ]; then
    # As the menu entry starts it (Exec=zoatrix --home): a window, and the home data folder made.
    printf 'wait 3000\nshot %s/window.png\nkey Esc\nwait 800\nkey Esc\nwait 800\nkey y\nwait 5000\n' "$other" >"$ROOT$other/window.script"
    as_user "DISPLAY=:$DISPLAY_NUMBER timeout 60 zoatrix --home --script $other/window.script 2>/dev/null" &&
      [ -s "$ROOT$other/window.png" ] && [ -d "$ROOT/home/tester/.local/share/zoatrix" ] ||
      fail "$1: zoatrix --home in a window"
    printf 'wait 1500\nkey Esc\nwait 1000\n' >"$ROOT$other/tune.script"
    as_user "DISPLAY=:$DISPLAY_NUMBER SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$other/tune.raw timeout 60 \
             reelshow --script tune.script /usr/share/zoatrix/ZOA.RSC BREEZE.MID /usr/share/zoatrix/samples/DEMO.FLC \
             >/dev/null 2>&1" || fail "$1: reelshow with a tune in a window"
    [ "$(tr -d '\0' <"$ROOT$other/tune.raw" | wc -c)" -gt 0 ] || fail "$1: the tune is silent"
  fi
}

check_removed() {  # $1: what was installed
  in_root 'dpkg -L zoatrix' >"$HOST_WORK/files"
  in_root 'dpkg -r zoatrix >/dev/null 2>&1' || fail "$1: dpkg -r"
  while read -r f; do
    if [ -e "$ROOT$f" ] && { [ ! -d "$ROOT$f" ] || [[ $f == *zoatrix* ]]; }; then fail "$1: left $f"; fi
  done <"$HOST_WORK/files"
  in_root 'dpkg -P zoatrix >/dev/null 2>&1'
  in_root 'dpkg -s zoatrix >/dev/null 2>&1; [ $? = 1 ] && ! ls /var/lib/dpkg/info/zoatrix.* 2>/dev/null' ||
    fail "$1: dpkg still knows zoatrix after dpkg -P"
  left=$(cd "$ROOT" && find . -xdev -name '*zoatrix*' -not -path ./tmp/zoatrix.deb -not -path './home/*')
  [ -z "$left" ] || fail "$1: left $left"
}

size() { in_root 'du -sxm --exclude=/var/cache/apt --exclude=/var/lib/apt/lists / | cut -f1'; }
echo "package: $(stat -c %s "$DEB") bytes; $(dpkg-deb -f "$DEB" Depends); Recommends: $(dpkg-deb -f "$DEB" Recommends)"
for mode in --no-install-recommends --install-recommends; do
  before=$(size)
  in_root "apt-get install -y -q $mode /tmp/zoatrix.deb >/tmp/install.log 2>&1" ||
    { fail "$mode: apt-get install"; in_root 'tail /tmp/install.log'; continue; }
  echo "apt-get install $mode: $(( $(size) - before )) MB more"
  in_root 'sed -n "/NEW packages/,/^[0-9]* upgraded/p" /tmp/install.log'
  if [ $mode = --install-recommends ]; then
    in_root '[ "$(readlink -f /usr/share/sounds/sf2/default-GM.sf2)" = /usr/share/sounds/sf2/FluidR3_GM.sf2 ]' ||
      fail "$mode: the General MIDI soundfont was not installed"
  fi
  check_installed "$mode"
  check_removed "$mode"
  in_root 'apt-get autoremove -y -qq --purge >/dev/null 2>&1'
done

if [ "$failures" = 0 ]; then echo "clean install: all checks passed"; else echo "clean install: $failures failed"; fi
[ "$failures" = 0 ]
