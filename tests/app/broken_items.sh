#!/usr/bin/env bash
# Broken item data stops the game at start with one line naming the file, the place in it as a
# JSON pointer and the fault, and a non-zero exit code; never a crash. Each case breaks one
# file of a copy of the shipped assets.
# Usage: broken_items.sh <ledgerunner> <source dir>
set -uo pipefail
game=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# case name | file below assets | python edit of its text | what the message must name
cases=(
  "database not JSON|item_database.json|text.replace('\"items\": [', '\"items\": [,', 1)|item_database.json:3:"
  "duplicate name|items/cloth.json|text.replace('\"Cloth\"', '\"Scrap Metal\"')|item_database.json: at /items/1: item name 'Scrap Metal' (items/cloth.json) is already the name of /items/0 (items/scrap_metal.json)"
  "ammunition without a base|items/rifle_ammo_box.json|text.replace(',\n  \"baseAmmo\": \"items/rifle_rounds.json\"', '')|items/rifle_ammo_box.json: at /baseAmmo: ammunition needs a baseAmmo"
  "weapon outside the table|items/sledgehammer.json|text.replace('\"weaponId\": 2', '\"weaponId\": 7')|items/sledgehammer.json: at /weaponId: 7 is no place in the weapon table"
)

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name file edit expected <<<"$entry"
  rm -rf "$work/assets" && cp -r "$source/assets" "$work/assets"
  python3 -c "
import sys
path = sys.argv[1]
text = open(path).read()
changed = $edit
assert changed != text, 'the edit changed nothing'
open(path, 'w').write(changed)" "$work/assets/$file" || { echo "FAIL $name: cannot break $file"; failed=1; continue; }
  LEDGERUNNER_ASSETS="$work/assets" "$game" --headless --frames 2 --save-dir "$work/save" \
    >/dev/null 2>"$work/err"
  code=$?
  message=$(cat "$work/err")
  lines=$(wc -l <"$work/err")
  if [ "$code" -eq 0 ] || [ "$code" -ge 128 ]; then
    echo "FAIL $name: exit code $code ($message)"; failed=1; continue
  fi
  if [ "$lines" -ne 1 ]; then
    echo "FAIL $name: expected one line, got $lines: $message"; failed=1; continue
  fi
  if [[ "$message" != *"$expected"* ]]; then
    echo "FAIL $name: expected '$expected' in: $message"; failed=1; continue
  fi
  echo "ok $name: $message"
done
exit $failed
