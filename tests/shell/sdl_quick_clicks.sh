#!/bin/bash
# Every click acts, however short: taps with no hold at all (press and release sent together) on zoatrix's
# window. Each start answers the introduction's question with a tap on NO! and taps a menu title at once;
# the first start then taps every menu title and both species buttons again and again, each menu closed
# with a tap beside it and each species editor with a tap on DONE, so that every tap on a species button
# and many on the titles are the first click after a dialog or a menu closed. A tap counts as lost when
# what it opens never shows. Prints the count per kind of tap; any lost tap fails the test.
#   sdl_quick_clicks.sh ZOATRIX [openbox]   (run inside an X display, e.g. under xvfb-run; needs xdotool
#   and ffmpeg, and openbox for the second form). TAPS (default 4) rounds of taps; STARTS (default 3).
zoatrix="$(realpath "$1")"
manager="${2:-}"
taps="${TAPS:-4}"
starts="${STARTS:-3}"
command -v xdotool > /dev/null || { echo "xdotool is not installed"; exit 77; }
command -v ffmpeg > /dev/null || { echo "ffmpeg is not installed"; exit 77; }
command -v xwininfo > /dev/null || { echo "xwininfo is not installed"; exit 77; }
work="$(mktemp -d)"
pid=""
wm=""
trap 'kill "$pid" "$wm" 2> /dev/null; rm -rf "$work"' EXIT
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../zoatrix_window.sh"
if [ "$manager" = openbox ]; then
  command -v openbox > /dev/null || { echo "openbox is not installed"; exit 77; }
  command -v wmctrl > /dev/null || { echo "wmctrl is not installed"; exit 77; }
  . "$here/../window_manager.sh"
  start_window_manager "$work/openbox.log" || exit 1
fi
cd "$work" || exit 1

declare -A tapped lost
count() {  # kind acted(0/1)
  tapped[$1]=$((${tapped[$1]:-0} + 1))
  [ "$2" -eq 1 ] || lost[$1]=$((${lost[$1]:-0} + 1))
}

# The five titles (x of the title, rows of its menu) and what an open menu shows: the white inside of
# its lower right corner.
titles=(File World Life Run Help)
titleX=(16 80 154 218 272)
titleRows=(5 2 2 3 3)
menu_corner() { echo "$((${titleX[$1]} + 78)) $((11 + 15 * ${titleRows[$1]} - 2))"; }

# tap_title M KIND: taps title M; when its menu opened, closes it with a tap on the empty end of the menu
# bar (also counted: a lost closing tap leaves the menu open and is tapped again).
tap_title() {
  local corner
  corner="$(menu_corner "$1")"
  screen_tap $((${titleX[$1]} + 8)) 5
  if wait_pixel $corner ffffff 50; then
    count "$2" 1
  else
    count "$2" 0
    return
  fi
  for _ in 1 2 3; do
    screen_tap 350 5
    if wait_not_pixel $corner ffffff 50; then
      count "tap beside an open menu" 1
      return
    fi
    count "tap beside an open menu" 0
  done
  echo "a menu never closed"; exit 1
}

# tap_species SLOT: taps a species button; when the editor opened (grey at screen pixel 20,100), closes it
# with a tap on DONE.
tap_species() {
  screen_tap 600 $((35 + 27 * $1))
  if wait_pixel 20 100 aaaaaa 50; then
    count "species button (first click after a dialog)" 1
  else
    count "species button (first click after a dialog)" 0
    return
  fi
  for _ in 1 2 3; do
    screen_tap 339 308
    if wait_not_pixel 20 100 aaaaaa 50; then
      count "DONE" 1
      return
    fi
    count "DONE" 0
  done
  echo "the species editor never closed"; exit 1
}

# wait_not_pixel SX SY COLOUR [TENTHS]: waits until the pixel shows anything else.
wait_not_pixel() {
  for _ in $(seq 1 "${4:-100}"); do
    [ "$(screen_pixel "$1" "$2")" != "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

start_program() {
  "$zoatrix" > "$work/log" 2>&1 &
  pid=$!
  find_window "$pid" zoatrix || { echo "no zoatrix window"; cat "$work/log"; exit 1; }
  [ -z "$manager" ] || wait_managed "$window" || exit 1
  # The introduction's question (blue at screen pixel 90,100): the main screen is up and polling.
  wait_pixel 90 100 0000aa 600 || { echo "the introduction's page never showed"; cat "$work/log"; exit 1; }
}

quit_program() {
  xdotool key Escape
  wait_pixel 101 19 aa0000 100 || { echo "no quit question"; exit 1; }
  xdotool key y
  for _ in $(seq 1 200); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  wait "$pid" || { echo "zoatrix ended with status $?"; cat "$work/log"; exit 1; }
  pid=""
}

for start in $(seq 1 "$starts"); do
  start_program
  # The question is answered with a tap on NO!, then at once a title is tapped.
  acted=0
  for _ in 1 2 3; do
    screen_tap 354 214
    if wait_not_pixel 90 100 0000aa 50; then
      acted=1
      break
    fi
    count "NO!" 0
  done
  [ "$acted" -eq 1 ] || { echo "NO! never acted"; exit 1; }
  count "NO!" 1
  tap_title 3 "title (first click after NO!)"
  if [ "$start" -eq 1 ]; then
    for _ in $(seq 1 "$taps"); do
      for m in 0 1 2 3 4; do
        tap_title "$m" "title ${titles[$m]}"
      done
      tap_species 0
      tap_title 3 "title (first click after a dialog)"
      tap_species 1
    done
  fi
  quit_program
done

failed=0
for kind in "${!tapped[@]}"; do
  echo "$kind: ${lost[$kind]:-0} of ${tapped[$kind]} taps lost"
  [ "${lost[$kind]:-0}" -eq 0 ] || failed=1
done | sort
for kind in "${!tapped[@]}"; do
  [ "${lost[$kind]:-0}" -eq 0 ] || failed=1
done
exit "$failed"
