#!/usr/bin/env bash
# The upgrade tree as a player meets it after a restart with two level points to spend: the
# level-up button opens the tree, a tap selects "+5 health" and the upgrade button buys it.
# The purchase is stored with the point it cost, and the next start applies it (15 health)
# and keeps the point left. In a window the screen is shown with the upgrade in its unlocked
# colour; the screenshot stays in <build dir>/artifacts/upgrades.png.
# Usage: window_upgrades.sh <ledgerunner> <source dir>
set -euo pipefail
game=$(realpath "$1")
src=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# seed DIR: a store as a game left it with level 3 reached and both points unspent.
seed() {
  mkdir -p "$1"
  sqlite3 "$1/store.db" "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, integer INTEGER,
    text TEXT); INSERT INTO entries VALUES ('level', 3, NULL), ('levelPoints', 2, NULL);"
}
stored() { sqlite3 "$1/store.db" "SELECT integer FROM entries WHERE key = '$2'"; }

# Taps at 1280x720, y from the bottom: the level-up button at the top right, "+5 health" on
# the first page and the upgrade button at the bottom right (the canvas is 1920x1080 there).
python3 - "$work/buy.jsonl" <<'PY'
import json, sys
s = 2 / 3
frames = [{"dt": 1 / 60, "in": [["screen", 1280, 720]]}] + [{"dt": 1 / 60}] * 30
def tap(x, y, wait):
    frames.append({"dt": 1 / 60, "in": [["touchBegin", 0, x * s, y * s]]})
    frames.append({"dt": 1 / 60, "in": [["touchEnd", 0]]})
    frames.extend([{"dt": 1 / 60}] * wait)
tap(1920 - 85, 1080 - 85, 40)  # the level-up button, then the tree grows in
tap(480 - 260, 560 + 70, 20)   # Skill Health
tap(1920 - 40 - 150, 94, 40)   # Upgrade
with open(sys.argv[1], "w") as out:
    out.write(json.dumps({"ledgerunnerInput": 1, "seed": 1, "screen": [1280, 720]}) + "\n")
    out.writelines(json.dumps(f) + "\n" for f in frames)
PY
frames=$(( $(wc -l <"$work/buy.jsonl") - 1 ))

seed "$work/save"
"$game" --headless --replay "$work/buy.jsonl" --save-dir "$work/save" >/dev/null \
  2>"$work/err" || fail "exit code $? ($(cat "$work/err"))"
[ "$(stored "$work/save" Health_1)" = 1 ] || fail "the upgrade was not stored"
[ "$(stored "$work/save" levelPoints)" = 1 ] || fail "levelPoints $(stored "$work/save" levelPoints)"
"$game" --headless --frames 3 --save-dir "$work/save" --report "$work/next.json" >/dev/null \
  2>"$work/err" || fail "restart: exit code $? ($(cat "$work/err"))"
jq -e '.player.maxHealth == 15 and .player.health == 15' "$work/next.json" >/dev/null \
  || fail "the stored upgrade is not applied at start: $(jq -c .player "$work/next.json")"
[ "$(stored "$work/save" levelPoints)" = 1 ] || fail "the point left was lost at the restart"
echo "ok headless: bought, stored with its point, applied after a restart"

if ! command -v xvfb-run >/dev/null; then
  echo "ok (headless only: xvfb-run is not installed)"
  exit 0
fi
artifacts="$(dirname "$(dirname "$game")")/artifacts"
mkdir -p "$artifacts"
rm -f "$artifacts/upgrades.png"
seed "$work/window"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --replay "$work/buy.jsonl" --frames "$frames" \
  --screenshot "$artifacts/upgrades.png" --save-dir "$work/window" >/dev/null 2>"$work/err" \
  || fail "windowed replay: exit code $? ($(cat "$work/err"))"
# The tree is open: the bought upgrade's slot gold, the two it opens green.
python3 - "$artifacts/upgrades.png" "$src/tests/app" <<'PY' || fail "the screenshot does not show the bought upgrade"
import sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_png

width, height, pixel = read_png(sys.argv[1])
def around(cx, cy):  # the slot's ring, 60 canvas units from its centre (y from the top)
    s = width / 1920
    return [pixel(int((cx + dx) * s), int((1080 - cy) * s)) for dx in (-62, 62)]
gold = around(220, 630)
assert all(r > 200 and 120 < g < 220 and b < 110 for r, g, b in gold), f"Health_1 {gold}"
for name, x, y in (("Health_2", 480, 630), ("Heal_1", 220, 410)):
    ring = around(x, y)
    assert all(g > 170 and r < 140 for r, g, b in ring), f"{name} {ring}"
PY
echo "ok"
