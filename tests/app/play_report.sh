#!/usr/bin/env bash
# The report's account of play, from a player's first quest (tests/app/story_input.py): the
# kill by kind, the quest's time, the money, the timeline and the frame cost; the same input
# gives the same report but for the real measurements; a restart brings back what was saved;
# and --check stops a run at the first number that is not finite, naming it and the frame.
# Usage: play_report.sh <ledgerunner> <source dir>
set -euo pipefail
game=$(realpath "$1")
src=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
play() { # save folder, report, more options
  local save=$1 report=$2
  shift 2
  "$game" --headless --save-dir "$save" --report "$report" "$@" >"$work/out" 2>&1 \
    || fail "the run failed: $(tail -5 "$work/out")"
}
expect() { # jq test, report, what it means
  jq -e "$1" "$2" >/dev/null || fail "$3: $(jq -c "${4:-.play}" "$2")"
}

python3 "$src/tests/app/story_input.py" "$work/story.jsonl"
play "$work/a" "$work/a.json" --replay "$work/story.jsonl"
r=$work/a.json
expect '.play.killsByKind | keys == ["ZOMBIE_COMMON"] and .ZOMBIE_COMMON >= 1' "$r" \
  "common zombies fall to the machete"
expect '.play.firstZombieSeenSeconds | type == "number" and . < 5' "$r" \
  "the zombie by the yard is in view from the start"
# It falls some seconds into the fire button's 15 s; its goal is done at once.
expect '.play.questsCompletedAt | length == 1 and .[0] > 3.6 and .[0] < 18.7' "$r" \
  "First Blood is completed while the fire button is held"
expect '.play.storyQuest == 1 and .play.deaths == 0' "$r" "the next quest, no death"
expect '.play.moneyEarned >= 20 and .play.moneySpent == 0' "$r" "the reward's 20 money"
expect '.play.level == 2' "$r" "the reward's 10 xp and the kill's take level 1 to 2"
expect '.play.longestStillSeconds < 20 and .play.longestWithoutProgressSeconds < 20' "$r" \
  "the player keeps moving and progressing"
expect '.timeline | length == 1 and (.[0] | keys) == ["deaths", "effects", "frameMs", "kills",
  "level", "money", "pickups", "rssMB", "storyQuest", "t", "zombies"]' "$r" \
  "one sample at 30 s, with every field" .timeline
expect '.timeline[0] | .t == 30 and .kills >= 1 and .rssMB > 10 and .frameMs > 0' "$r" \
  "the sample at 30 s" .timeline
# The first frame loads and builds much: the mean may well lie above the 99th percentile.
expect '.performance.frameMs | .mean > 0 and .p99 > 0 and .worst >= .p99 and .worst >= .mean' \
  "$r" "the frame cost" .performance

# The same input plays the same game: only the real measurements differ.
play "$work/b" "$work/b.json" --replay "$work/story.jsonl"
game_part='del(.performance) | del(.timeline[].frameMs, .timeline[].rssMB)'
diff <(jq -S "$game_part" "$work/a.json") <(jq -S "$game_part" "$work/b.json") \
  || fail "the same input gave another report"

# What the first run saved is what the next one starts with.
play "$work/a" "$work/again.json" --frames 5
[ "$(jq -S .progress "$work/a.json")" = "$(jq -S .progressAtStart "$work/again.json")" ] \
  || fail "saved $(jq -c .progress "$work/a.json"), came back $(jq -c .progressAtStart \
    "$work/again.json")"

# A place beyond a float's range: --check names it and the frame; without it the run goes on.
scene=$src/tests/app/scenes/position_overflow.json
if "$game" --headless --frames 5 --check --scene "$scene" --save-dir "$work/c" \
  >/dev/null 2>"$work/err"; then
  fail "--check let an infinite position pass"
fi
grep -qxF "ledgerunner: frame 1: the position of 'Stretched/Crate' is (inf, 0, 0)" "$work/err" \
  || fail "the check's line: $(cat "$work/err")"
"$game" --headless --frames 5 --scene "$scene" --save-dir "$work/c" >/dev/null 2>&1 \
  || fail "without --check the run should end well"
echo "ok"
