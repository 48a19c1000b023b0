#!/usr/bin/env bash
# Progress on disk: a store that cannot be written is named at start and fails a headless run;
# a broken config.json only warns.
# Usage: progress.sh <ledgerunner> <source dir>
set -uo pipefail
game=$(realpath "$1")
source=$(realpath "$2")
scene=$source/tests/app/scenes/fading_crate.json  # its crate fades out and is kept as gone
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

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
