#!/usr/bin/env bash
# Plays the committed input recording in a window on a virtual display and checks the last
# frame: the world and the HUD are drawn, and the character has moved from its start. The
# screenshot stays in <build dir>/artifacts/window.png.
# Usage: window.sh <ledgerunner> <source dir>
set -euo pipefail
game=$(realpath "$1")
src=$(realpath "$2")
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: xvfb-run is not installed, so there is no display to open a window on"
  exit 0
fi
artifacts="$(dirname "$(dirname "$game")")/artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -f "$artifacts/window.png"
xvfb-run -a -s "-screen 0 640x480x24" "$game" --replay "$src/tests/app/window_input.jsonl" \
  --frames 150 --screenshot "$artifacts/window.png" --report "$artifacts/window.json" \
  --save-dir "$work/save" >"$work/out" 2>"$work/err" || fail "exit code $? ($(cat "$work/err"))"
[ -s "$artifacts/window.png" ] || fail "no screenshot written"
jq -e '.performance.rendered' "$artifacts/window.json" >/dev/null || fail "the run drew nothing"

# The picture: many colours, the grass of the world in the lower middle and the red of the
# health bar at the top left.
python3 - "$artifacts/window.png" "$src/tests/app" <<'PY' || fail "the screenshot does not show the world and the HUD"
import sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_png

width, height, pixel = read_png(sys.argv[1])
colours = {pixel(x, y) for y in range(0, height, 4) for x in range(0, width, 4)}
print(f"{width}x{height}, {len(colours)} colours")
assert len(colours) > 16, "nearly a single colour"
region = lambda x0, y0, x1, y1: [pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]
grass = [p for p in region(width // 3, height * 2 // 3, width * 2 // 3, height * 3 // 4)
         if p[1] > p[0] and p[1] > p[2]]
assert grass, "no ground in the lower middle"
red = [p for p in region(0, 0, width // 3, height // 8) if p[0] > 150 and p[1] < 90 and p[2] < 90]
assert red, "no health bar at the top left"
PY

# The recording pushes the joystick: the character walked away from where it started.
jq -e '.player.position as $p | .player.start as $s
       | (($p[0]-$s[0])*($p[0]-$s[0]) + ($p[2]-$s[2])*($p[2]-$s[2])) > 1' \
  "$artifacts/window.json" >/dev/null \
  || fail "the character did not move: $(jq -c .player "$artifacts/window.json")"
# Drawn or not, the recording plays the same game.
"$game" --headless --replay "$src/tests/app/window_input.jsonl" --frames 150 \
  --report "$work/headless.json" --save-dir "$work/save-headless" >/dev/null 2>"$work/err" \
  || fail "headless replay: $(cat "$work/err")"
[ "$(jq -S 'del(.performance)' "$artifacts/window.json")" = \
  "$(jq -S 'del(.performance)' "$work/headless.json")" ] \
  || fail "the window and headless replays differ"

# In a window with real frame times, --seconds counts the time that passed, not frames of
# 1/60 s: it ends within one frame of it however fast the frames come.
xvfb-run -a -s "-screen 0 640x480x24" "$game" --seconds 1.5 --no-vsync \
  --report "$work/timed.json" --save-dir "$work/save-timed" >/dev/null 2>"$work/err" \
  || fail "timed window run: $(cat "$work/err")"
jq -e '.gameTime >= 1.5 and .gameTime < 1.5 + 1/3' "$work/timed.json" >/dev/null \
  || fail "a window run of 1.5 s played $(jq .gameTime "$work/timed.json") s"
echo "ok"
