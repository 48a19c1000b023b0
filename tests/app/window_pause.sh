#!/usr/bin/env bash
# The pause menu as a player meets it, from the committed recording: Esc opens the menu and
# the game stands still; the settings page switches inverted look on, which is stored; Esc
# goes back and resumes; going to the background opens the menu again and saves. In a window
# the settings page is shown with the switch on. The screenshot stays in
# <build dir>/artifacts/pause.png.
# Usage: window_pause.sh <ledgerunner> <source dir>
set -euo pipefail
game=$(realpath "$1")
src=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
recording="$src/tests/app/pause_input.jsonl"

# 127 frames, of which about 55 run: before Esc, and between resuming and the background.
"$game" --headless --replay "$recording" --report "$work/run.json" --save-dir "$work/save" \
  >"$work/out" 2>"$work/err" || fail "exit code $? ($(cat "$work/err"))"
jq -e '.frames == 127 and .gameTime > 0.7 and .gameTime < 1.1' "$work/run.json" >/dev/null \
  || fail "the game should stand still while the menu is open: $(jq -c '{frames, gameTime}' "$work/run.json")"
python3 - "$work/save/store.db" <<'PY' || fail "inverted look was not stored"
import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute(
    "SELECT integer FROM entries WHERE key = 'settings.invertLook'").fetchone()
assert row and row[0] == 100, row
PY

if ! command -v xvfb-run >/dev/null; then
  echo "ok (headless only: xvfb-run is not installed)"
  exit 0
fi
artifacts="$(dirname "$(dirname "$game")")/artifacts"
mkdir -p "$artifacts"
rm -f "$artifacts/pause.png"
xvfb-run -a -s "-screen 0 640x480x24" "$game" --replay "$recording" --frames 77 \
  --screenshot "$artifacts/pause.png" --save-dir "$work/save-window" >/dev/null 2>"$work/err" \
  || fail "windowed replay: exit code $? ($(cat "$work/err"))"
# The settings panel: dark in the middle, and the inverted-look switch green, at the lower
# left of the panel.
python3 - "$artifacts/pause.png" "$src/tests/app" <<'PY' || fail "the screenshot does not show the settings with the switch on"
import sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_png

width, height, pixel = read_png(sys.argv[1])
centre = pixel(width // 2, height // 2)
assert max(centre) < 60, f"the middle should be the dark panel, not {centre}"
green = [pixel(x, y) for y in range(height * 7 // 10, height * 8 // 10)
         for x in range(width // 3, width // 2)]
green = [p for p in green if p[1] > 150 and p[0] < 120 and p[2] < 150]
assert len(green) > 30, f"{len(green)} green pixels where the switch is"
PY
echo "ok"
