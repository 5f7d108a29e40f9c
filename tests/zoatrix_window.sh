# Looking at zoatrix's window from outside, sourced by the window tests: which window is the program's,
# where a screen pixel of the 640 x 350 picture lies on the display, and its colour there.
# Needs xdotool, xwininfo (x11-utils) and ffmpeg (x11grab). Every wait waits for the thing itself; the limits only end a test whose
# program has failed, and are long enough for a machine that other work keeps busy.

# find_window PID NAME: sets window to the program's window that is mapped (the one the user sees).
# Returns 1 when none turned up within a minute.
find_window() {
  window=""
  for _ in $(seq 1 600); do
    window="$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2> /dev/null | tail -n 1)"
    [ -n "$window" ] && return 0
    kill -0 "$1" 2> /dev/null || return 1
    sleep 0.1
  done
  return 1
}

# window_geometry: X, Y, WIDTH, HEIGHT of $window on the display (the picture fills a 4:3 window). From
# xwininfo: under a window manager's frame xdotool's position is off by the frame.
window_geometry() {
  eval "$(xwininfo -id "$window" 2> /dev/null | sed -n 's/^ *Absolute upper-left X: *\(-\?[0-9]*\)$/X=\1/p; s/^ *Absolute upper-left Y: *\(-\?[0-9]*\)$/Y=\1/p; s/^ *Width: *\([0-9]*\)$/WIDTH=\1/p; s/^ *Height: *\([0-9]*\)$/HEIGHT=\1/p')"
}

# display_x SX / display_y SY: the display point in the middle of screen pixel SX / SY.
display_x() { echo $((X + (WIDTH * $1 + WIDTH / 2) / 640)); }
display_y() { echo $((Y + (HEIGHT * $1 + HEIGHT / 2) / 350)); }

# screen_pixel SX SY: the colour (rrggbb) the display shows at screen pixel (SX, SY) of the picture.
screen_pixel() {
  window_geometry
  ffmpeg -loglevel error -f x11grab -video_size 1x1 -i "$DISPLAY+$(display_x "$1"),$(display_y "$2")" \
    -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2> /dev/null | od -An -tx1 | tr -d ' \n'
}

# wait_pixel SX SY COLOUR [TENTHS]: waits until screen pixel (SX, SY) shows COLOUR; 1 when it did not
# within TENTHS tenths of a second (default 100).
wait_pixel() {
  local seen
  for _ in $(seq 1 "${4:-100}"); do
    seen="$(screen_pixel "$1" "$2")"
    [ "$seen" = "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

# screen_move SX SY: moves the pointer over screen pixel (SX, SY).
screen_move() {
  window_geometry
  xdotool mousemove "$(display_x "$1")" "$(display_y "$2")"
}

# screen_tap SX SY: moves there and clicks the left button with no hold at all (press and release sent
# together, as a touchpad's tap or a quick click come).
screen_tap() {
  window_geometry
  xdotool mousemove "$(display_x "$1")" "$(display_y "$2")" click 1
}
