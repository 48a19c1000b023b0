#!/usr/bin/env bash
# Input recordings repeat a run exactly: a recorded run and its replay, and two replays of the
# committed recording, end with the same report (apart from how fast they went). A broken
# recording is refused with its file and line.
# Usage: window_replay.sh <ledgerunner> <source dir>
set -euo pipefail
game=$(realpath "$1")
src=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# The report without its timings.
game_part() { jq -S 'del(.performance)' "$1"; }

run() { "$game" --headless --save-dir "$work/save-$1" --report "$work/$1.json" "${@:2}" \
  >"$work/$1.out" 2>"$work/$1.err" || fail "$1: exit code $? ($(cat "$work/$1.err"))"; }

recording="$src/tests/app/window_input.jsonl"
run first --replay "$recording"
run second --replay "$recording"
[ "$(game_part "$work/first.json")" = "$(game_part "$work/second.json")" ] \
  || fail "two replays differ: $(diff <(game_part "$work/first.json") <(game_part "$work/second.json"))"
jq -e '.frames == 150' "$work/first.json" >/dev/null || fail "a replay lasts as long as its recording"

# A run records its seed and frames; the replay needs neither to be given again.
run recorded --seed 5 --frames 90 --fixed-dt 0.02 --record "$work/run.jsonl"
run replayed --replay "$work/run.jsonl"
[ "$(game_part "$work/recorded.json")" = "$(game_part "$work/replayed.json")" ] \
  || fail "the replay differs from the recorded run"
head -1 "$work/run.jsonl" | jq -e '.seed == 5 and .ledgerunnerInput == 1' >/dev/null \
  || fail "the recording's header lacks its seed: $(head -1 "$work/run.jsonl")"
[ "$(wc -l <"$work/run.jsonl")" -eq 91 ] || fail "one line per frame after the header"

# A damaged line is named, and the run does not start.
{ head -3 "$recording"; echo '{"dt": 0.016, "in": [["touchBegin", 0]]}'; } >"$work/bad.jsonl"
if "$game" --headless --replay "$work/bad.jsonl" --save-dir "$work/save-bad" >/dev/null \
  2>"$work/bad.err"; then
  fail "a broken recording should fail"
fi
grep -q "bad.jsonl:4:" "$work/bad.err" || fail "the message should name the line: $(cat "$work/bad.err")"
echo "ok"
