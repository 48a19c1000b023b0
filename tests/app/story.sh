#!/usr/bin/env bash
# A player's first quest in the shipped world, headless, through the input a player gives
# (tests/app/story_input.py): the first zombie falls, the base pays the reward, the next
# quest is accepted and kept, and a restart resumes at it.
# Usage: story.sh <ledgerunner> <source dir>
set -euo pipefail
game=$(realpath "$1")
src=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

python3 "$src/tests/app/story_input.py" "$work/story.jsonl"
"$game" --headless --replay "$work/story.jsonl" --save-dir "$work/save" --report "$work/run.json" \
  --verbose >"$work/run.out" 2>&1 || fail "the run failed: $(tail -5 "$work/run.out")"
for line in 'Quest "First Blood" assigned!' 'Quest "First Blood" completed!' \
  'Quest "Patchwork" assigned!'; do
  grep -qF "$line" "$work/run.out" || fail "no log line '$line': $(grep -i quest "$work/run.out")"
done
jq -e '.story == {"currentQuest": 1, "quest": "Patchwork", "completed": false}' \
  "$work/run.json" >/dev/null || fail "the story after the run: $(jq -c .story "$work/run.json")"
# The reward: 20 money on the 60 of the start, and 10 experience, which with the zombie's 1
# takes level 1 to 2.
jq -e '.player.money >= 80 and .player.level == 2' "$work/run.json" >/dev/null \
  || fail "the reward was not paid: $(jq -c .player "$work/run.json")"

"$game" --headless --frames 5 --save-dir "$work/save" --report "$work/again.json" --verbose \
  >"$work/again.out" 2>&1 || fail "the restart failed: $(tail -5 "$work/again.out")"
jq -e '.story.currentQuest == 1 and .story.quest == "Patchwork"' "$work/again.json" \
  >/dev/null || fail "a restart lost the story: $(jq -c .story "$work/again.json")"
grep -qF 'Quest "First Blood" completed!' "$work/again.out" \
  || fail "the restart did not replay the finished quest"
echo "ok"
