#!/usr/bin/env bash
# The bot in the shipped world, headless: two runs of one seed play the same game, the bot
# reaches a zombie within 10 s, finishes the first quest (claimed and the next one accepted)
# well within five minutes and never stands still for 10 s while it walks.
# Usage: bot.sh <ledgerunner> <source dir>
set -euo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

seconds=60
for run in 1 2; do
  "$game" --headless --bot --seed 11 --seconds "$seconds" --save-dir "$work/save$run" \
    --report "$work/run$run.json" --verbose >"$work/run$run.out" 2>&1 &
done
for run in 1 2; do
  wait -n || fail "a bot run failed: $(tail -5 "$work"/run*.out)"
done

# Real-time figures differ between runs; everything the game did must not.
played() {
  jq -S 'del(.performance) | if .timeline then .timeline |= map(del(.frameMs, .rssMB)) else . end' "$1"
}
diff <(played "$work/run1.json") <(played "$work/run2.json") >"$work/diff" \
  || fail "two runs of one seed differ: $(head -20 "$work/diff")"

# The moment of a "bot: ... at N s" line, or nothing.
moment() { sed -n "s/.*bot: $1 at \([0-9.]*\) s.*/\1/p" "$work/run1.out" | head -1; }
met=$(moment "first zombie met")
[ -n "$met" ] && awk -v t="$met" 'BEGIN { exit !(t <= 10) }' \
  || fail "no zombie met within 10 s (${met:-never})"
# Finished: done, claimed at the base and the next quest accepted.
jq -e '(.play.questsCompletedAt | length) >= 1 and .play.questsCompletedAt[0] <= 300 and
       .story.currentQuest >= 1' "$work/run1.json" >/dev/null \
  || fail "the first quest was not finished in $seconds s: $(jq -c '[.play, .story]' "$work/run1.json")"
still=$(sed -n 's/.*bot: longest still \([0-9.]*\) s.*/\1/p' "$work/run1.out")
[ -n "$still" ] && awk -v t="$still" 'BEGIN { exit !(t < 10) }' \
  || fail "the bot stood still ${still:-?} s: $(grep 'bot: stuck' "$work/run1.out" | head -5)"
echo "ok"
