#!/usr/bin/env bash
# Progress on disk: a change reaches the store while the game runs, so a killed game keeps it;
# a store that cannot be written is named at start and fails a headless run; a broken
# config.json only warns.
# Usage: progress.sh <ledgerunner> <source dir>
set -uo pipefail
game=$(realpath "$1")
source=$(realpath "$2")
scene=$source/tests/app/scenes/fading_crate.json  # its crate fades out and is kept as gone
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
stored() { sqlite3 "$1/store.db" "SELECT integer FROM entries WHERE key = 'crate-1'" 2>/dev/null; }

# Killed after a change, the game has already written it.
"$game" --headless --seconds 100000 --scene "$scene" --save-dir "$work/killed" \
  >/dev/null 2>"$work/err" &
pid=$!
for _ in $(seq 100); do
  [ "$(stored "$work/killed")" = 1 ] && break
  kill -0 "$pid" 2>/dev/null || fail "the game ended early: $(cat "$work/err")"
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null || fail "the game ended before it was killed"
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=
[ "$(stored "$work/killed")" = 1 ] || fail "the crate's removal did not reach the disk while playing"
echo "ok killed: the change was on disk"

# A store that cannot be written: named at start, the run plays, and a headless run whose
# final save fails exits non-zero.
mkdir -p "$work/blocked/store.db"
"$game" --headless --seconds 2 --scene "$scene" --save-dir "$work/blocked" \
  >/dev/null 2>"$work/err"
code=$?
[ "$code" -ne 0 ] && [ "$code" -lt 128 ] || fail "unsaved progress exited $code: $(cat "$work/err")"
grep -q "cannot use $work/blocked/store.db" "$work/err" || fail "not named: $(cat "$work/err")"
grep -q "progress could not be saved to $work/blocked/store.db" "$work/err" \
  || fail "the failed final save is not named: $(cat "$work/err")"
echo "ok blocked store: exit $code"

# A broken config.json is a warning naming the file; the game plays with the defaults.
for config in '{"advertisingKey": "k", "volume": 1e400}' folder; do
  rm -rf "$work/config"
  mkdir -p "$work/config"
  if [ "$config" = folder ]; then mkdir "$work/config/config.json"; else
    printf '%s' "$config" >"$work/config/config.json"; fi
  "$game" --headless --frames 5 --save-dir "$work/config" >/dev/null 2>"$work/err" \
    || fail "config $config: exit $? ($(cat "$work/err"))"
  grep -q "^\[warning\] $work/config/config.json: " "$work/err" \
    || fail "config $config: no warning naming the file: $(cat "$work/err")"
  echo "ok config $config: $(cat "$work/err")"
done
