#!/usr/bin/env bash
# Puts the static page together: assemble.sh WEB_CMAKE_TREE NATIVE_TREE OUT
# OUT gets index.html, the page's script and style, the program (zoatrix.js, .wasm, .data with ZOA.RSC and
# the samples) and tunes/NAME.ogg: every tune of ZOA.RSC as the desktop's FluidSynth plays it, rendered by
# the native tunerender and compressed to Opus.
set -euo pipefail
web="$1"
native="$2"
out="$3"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out/tunes"
cp "$here/index.html" "$here/page.js" "$here/page.css" "$here/share.js" "$out/"
cp "$web/shell/zoatrix.js" "$web/shell/zoatrix.wasm" "$web/shell/zoatrix.data" "$out/"
stamp="$out/tunes/.rendered"
if [ ! -e "$stamp" ] || [ "$native/ZOA.RSC" -nt "$stamp" ]; then
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  "$native/tools/tunerender/tunerender" "$native/ZOA.RSC" "$tmp"
  rm -f "$out"/tunes/*.ogg
  for wav in "$tmp"/*.wav; do
    name="$(basename "$wav" .wav)"
    ffmpeg -loglevel error -y -i "$wav" -c:a libopus -b:a 40k -ac 1 "$out/tunes/$name.ogg"
  done
  touch "$stamp"
fi
echo "The page is in $out (make serve shows it on http://localhost:8000/)"
