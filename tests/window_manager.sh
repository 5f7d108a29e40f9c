# The window manager of the window tests, sourced by their scripts: openbox on $DISPLAY.
# A freshly started openbox may fail to come up, or, on a busy machine, not take a new window on for a long
# while; the scripts wait for both instead of sending requests nobody handles.

# start_window_manager LOG: starts openbox (its output into LOG) and waits until it has set up the desktop;
# tries three times. Sets wm to its process.
start_window_manager() {
  wm_log="$1"
  for _ in 1 2 3; do
    openbox --sm-disable > "$wm_log" 2>&1 &
    wm=$!
    for _ in $(seq 1 100); do
      xdotool get_num_desktops > /dev/null 2>&1 && return 0
      kill -0 "$wm" 2> /dev/null || break
      sleep 0.1
    done
    kill "$wm" 2> /dev/null
    wait "$wm" 2> /dev/null
  done
  echo "the window manager did not start:"
  cat "$wm_log"
  return 1
}

# wait_managed WINDOW: waits until the window manager lists the window (an id as xdotool gives it); one that
# has not taken it on after ten seconds is started again (a window manager takes on the windows it finds).
wait_managed() {
  local id
  id="$(printf '0x%08x' "$1")"
  for _ in 1 2 3; do
    for _ in $(seq 1 100); do
      wmctrl -l 2> /dev/null | grep -qi "^$id " && return 0
      sleep 0.1
    done
    kill "$wm" 2> /dev/null
    wait "$wm" 2> /dev/null
    start_window_manager "$wm_log" || return 1
  done
  echo "the window manager never took window $id on; it lists:"
  wmctrl -l
  cat "$wm_log"
  return 1
}
