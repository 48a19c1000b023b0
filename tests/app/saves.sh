#!/usr/bin/env bash
# Saves through real restarts: the game is run twice on one save folder and what it keeps
# must come back exactly (the books, the held weapon and special, the armor id, money, level);
# the first run gets the starting kit, a saved empty inventory does not; damaged saves load
# what they can and say what they skipped.
# Usage: saves.sh <ledgerunner> <source dir>
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# key DIR KEY: the stored value, "<none>" when the key is absent.
key() {
  local v
  v=$(sqlite3 "$1/store.db" "SELECT coalesce(text, integer, '') FROM entries WHERE key = '$2'")
  [ -n "$(sqlite3 "$1/store.db" "SELECT 1 FROM entries WHERE key = '$2'")" ] || v='<none>'
  printf '%s' "$v"
}
# seed DIR KEY=VALUE...: a store as an earlier game left it (text for inventorySave).
seed() {
  local dir=$1 sql="CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, integer INTEGER, text TEXT);"
  shift
  mkdir -p "$dir"
  for pair in "$@"; do
    local k=${pair%%=*} v=${pair#*=}
    if [ "$k" = inventorySave ]; then sql+="INSERT INTO entries VALUES ('$k', NULL, '$v');"
    else sql+="INSERT INTO entries VALUES ('$k', $v, NULL);"; fi
  done
  sqlite3 "$dir/store.db" "$sql"
}
play() {
  mkdir -p "$1"
  "$game" --headless --frames 3 --save-dir "$1" --report "$1/report.json" >/dev/null 2>"$1/err" \
    || fail "$1: exit $? ($(cat "$1/err"))"
}
reported() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['player'][sys.argv[2]])" "$1/report.json" "$2"; }
expect() {  # expect DIR KEY VALUE
  [ "$(key "$1" "$2")" = "$3" ] || fail "$(basename "$1"): $2 is '$(key "$1" "$2")', expected '$3'"
}

# The first run: the scene's machete held and the starting kit; the quit saves them.
play "$work/first"
expect "$work/first" inventorySave \
  "Rifle|1/Shotgun|1/Flamethrower|1/Rocket Launcher|1/Medkit|2/Scrap Metal|1/Rifle Rounds|60/Shotgun Shells|24/Fuel Canister|100/Rockets|6/Grenade|3/"
expect "$work/first" currentWeapon 1
expect "$work/first" currentSpecial 1
expect "$work/first" currentArmor 1
play "$work/first"
expect "$work/first" inventorySave \
  "Rifle|1/Shotgun|1/Flamethrower|1/Rocket Launcher|1/Medkit|2/Scrap Metal|1/Rifle Rounds|60/Shotgun Shells|24/Fuel Canister|100/Rockets|6/Grenade|3/"
echo "ok first run: the kit once, the machete not doubled"

# Everything kept comes back over two restarts, exactly.
example="Medkit|3/Machete|1/Rifle Rounds|45/Grenade|2/"
seed "$work/kept" "inventorySave=$example" currentWeapon=4 currentSpecial=1 currentArmor=1 \
  money=321 level=4 xp=7 levelPoints=1
for run in 1 2; do
  play "$work/kept"
  expect "$work/kept" inventorySave "$example"
  expect "$work/kept" currentWeapon 4
  expect "$work/kept" currentSpecial 1
  expect "$work/kept" currentArmor 1
  expect "$work/kept" money 321
  expect "$work/kept" levelPoints 1
  [ "$(reported "$work/kept" money)" = 321 ] || fail "run $run: money $(reported "$work/kept" money)"
  [ "$(reported "$work/kept" level)" = 4 ] || fail "run $run: level $(reported "$work/kept" level)"
  [ "$(reported "$work/kept" xp)" = 7 ] || fail "run $run: xp $(reported "$work/kept" xp)"
done
echo "ok kept: $example, shotgun, grenade, armor 1, money, level 4 over two restarts"

# Counts of 0, two copies of a non-countable item, a name no longer in the database.
seed "$work/odd" \
  "inventorySave=Pistol|1/Leather Jacket|1/Leather Jacket|1/Rifle Rounds|0/Grenade|0/" \
  currentWeapon=0 currentSpecial=0
play "$work/odd"
odd="Leather Jacket|1/Leather Jacket|1/Rifle Rounds|0/Grenade|0/"
expect "$work/odd" inventorySave "$odd"
grep -q "store.db: inventorySave record 1 'Pistol|1': no item of that name; skipped" \
  "$work/odd/err" || fail "the dropped record is not named: $(cat "$work/odd/err")"
play "$work/odd"
expect "$work/odd" inventorySave "$odd"
expect "$work/odd" currentWeapon 0
echo "ok odd records: $odd"

# Carrying nothing is no first run: no kit, the empty hand and the money stay.
seed "$work/empty" "inventorySave=" currentWeapon=0 money=50
play "$work/empty"
expect "$work/empty" inventorySave ""
expect "$work/empty" currentWeapon 0
expect "$work/empty" money 50
echo "ok empty inventory: no kit"

# A list of 20 entries still restores the ammunition and specials saved after it.
full=$(printf 'Machete|1/%.0s' $(seq 20))
full+="Rifle Rounds|45/Grenade|2/"
seed "$work/full" "inventorySave=$full" currentWeapon=2
play "$work/full"
expect "$work/full" inventorySave "$full"
expect "$work/full" currentWeapon 2
echo "ok full list: its counts kept"

# Damaged records and ids out of their tables: skipped or the empty choice, each named.
seed "$work/damaged" "inventorySave=Medkit/Medkit|x/Cloth|2/" currentWeapon=99 currentSpecial=-5
play "$work/damaged"
expect "$work/damaged" inventorySave "Cloth|2/"
expect "$work/damaged" currentWeapon 0
expect "$work/damaged" currentSpecial 0
for line in "inventorySave record 1 'Medkit': no count; skipped" \
  "inventorySave record 2 'Medkit|x': the count is no whole number" \
  "currentWeapon 99 is no place in the weapon table; holding nothing" \
  "currentSpecial -5 is no place in the specials table; holding none"; do
  grep -qF "$work/damaged/store.db: $line" "$work/damaged/err" \
    || fail "not named: $line in $(cat "$work/damaged/err")"
done
echo "ok damaged: skipped and named"
