#!/usr/bin/env bash
# A broken scene ends the program with the loader's message, naming the file and the place,
# and a non-zero exit code; never a crash.
# Usage: broken_scenes.sh <ledgerunner> <source dir>
set -uo pipefail
game=$(realpath "$1")
source=$(realpath "$2")
scenes=$source/tests/app/scenes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# scene file | what the message must name (the place and the fault)
cases=(
  "bad_json.json|bad_json.json:3:"
  "unknown_component.json|/objects/0/components/1/type: unknown component type 'Jetpack'"
  "unknown_field.json|/objects/0/components/0/maxHeallth: unknown field 'maxHeallth'"
  "wrong_type.json|/objects/0/components/0/maxHealth: expected a number"
  "dangling_reference.json|/objects/0/components/0/player: no object at path 'Player'"
  "huge_health.json|/objects/0/components/0/maxHealth: expected a whole number from -2147483648 to 2147483647"
  "far_position.json|/objects/0/position/2: expected a number from -3.4e+38 to 3.4e+38"
  "number_overflow.json|number_overflow.json:3:47: not valid JSON: the number 1e400 is out of range"
  "deep_nesting.json|/objects/0/children/0/children/0/children/0"
)

# Nesting far deeper than the loader's calls can follow, written here rather than kept.
scenes_source=$scenes
scenes=$work/scenes
mkdir -p "$scenes"
cp "$scenes_source"/*.json "$scenes"
{
  printf '{"objects": ['
  for ((i = 0; i < 10000; i++)); do printf '{"name": "N", "children": ['; done
  for ((i = 0; i < 10000; i++)); do printf ']}'; done
  printf ']}\n'
} >"$scenes/deep_nesting.json"

failed=0
for entry in "${cases[@]}"; do
  file=${entry%%|*}
  expected=${entry#*|}
  "$game" --headless --frames 1 --save-dir "$work/save" --scene "$scenes/$file" \
    >/dev/null 2>"$work/err"
  code=$?
  message=$(cat "$work/err")
  if [ "$code" -eq 0 ] || [ "$code" -ge 128 ]; then
    echo "FAIL $file: exit code $code ($message)"; failed=1; continue
  fi
  if [[ "$message" != *"$scenes/$file"* ]]; then
    echo "FAIL $file: message does not name the file: $message"; failed=1; continue
  fi
  if [ "$(printf '%s\n' "$message" | wc -l)" -ne 1 ]; then
    echo "FAIL $file: more than one line: $message"; failed=1; continue
  fi
  if [[ "$message" != *"$expected"* ]]; then
    echo "FAIL $file: expected '$expected' in: $message"; failed=1; continue
  fi
  echo "ok $file: $message"
done

# A relative file path works as well as an absolute one.
(cd "$source" && "$game" --headless --frames 1 --save-dir "$work/save" \
  --scene tests/app/scenes/wrong_type.json >/dev/null 2>"$work/err")
[ $? -ne 0 ] && grep -q "tests/app/scenes/wrong_type.json: at /objects/0" "$work/err" \
  || { echo "FAIL relative path: $(cat "$work/err")"; failed=1; }

# A scene that is nowhere.
"$game" --headless --frames 1 --save-dir "$work/save" --scene scenes/missing.json \
  >/dev/null 2>"$work/err"
[ $? -ne 0 ] && grep -q "scenes/missing.json" "$work/err" \
  || { echo "FAIL missing scene: $(cat "$work/err")"; failed=1; }
exit $failed
