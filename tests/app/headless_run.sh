#!/usr/bin/env bash
# A headless run of the shipped world exits 0, reads the navigation mesh baked for it and
# writes its report.
# Usage: headless_run.sh <ledgerunner> <source dir>
set -euo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$game" --headless --seconds 5 --seed 1 --report "$work/r.json" --save-dir "$work/save" \
  >"$work/out" 2>"$work/err" || fail "exit code $? ($(cat "$work/err"))"
[ -s "$work/r.json" ] || fail "no report written"
for key in frames gameTime player level xp health maxHealth money; do
  grep -q "\"$key\":" "$work/r.json" || fail "report lacks \"$key\": $(cat "$work/r.json")"
done
grep -q '"frames": 300,' "$work/r.json" || fail "5 s at 1/60 s should be 300 frames"
grep -q '"level": 1,' "$work/r.json" || fail "a fresh game starts at level 1"
grep -q '"maxHealth": 10,' "$work/r.json" || fail "the authored maxHealth is 10"
# This build baked the town's mesh for itself: it fits, whatever other builds baked.
! grep -q "Shipped navigation mesh" "$work/err" || fail "$(grep "Shipped navigation" "$work/err")"

# Without --seconds or --frames a headless run lasts 10 s.
"$game" --headless --save-dir "$work/save" --report "$work/ten.json" >/dev/null \
  || fail "default run failed"
grep -q '"frames": 600,' "$work/ten.json" || fail "the default run should be 600 frames"

# The assets folder can be moved with LEDGERUNNER_ASSETS.
if LEDGERUNNER_ASSETS="$work/nowhere" "$game" --headless --frames 1 --save-dir "$work/save" \
  >/dev/null 2>"$work/err"; then
  fail "a missing assets folder should fail"
fi
grep -q "nowhere" "$work/err" || fail "the message should name the folder: $(cat "$work/err")"
echo "ok"
