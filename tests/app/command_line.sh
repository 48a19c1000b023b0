#!/usr/bin/env bash
# Options the game cannot play are refused with one line naming them and a non-zero exit.
# Usage: command_line.sh <ledgerunner> <source dir>
set -uo pipefail
game=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; failed=1; }
failed=0

# options | what the message must say
cases=(
  "--seconds nan|--seconds: expected a number of seconds from 0 to"
  "--seconds 1e300|--seconds: expected a number of seconds from 0 to"
  "--seconds -2|--seconds: expected a number of seconds from 0 to"
  "--fixed-dt nan|--fixed-dt: expected a number of seconds from 0.0001 to"
  "--fixed-dt 0|--fixed-dt: expected a number of seconds from 0.0001 to"
  "--frames -1|--frames: expected a whole number from 0 to 9223372036854775807, found -1"
  "--frames 2.5|--frames: expected a whole number from 0 to"
)
for entry in "${cases[@]}"; do
  read -ra options <<<"${entry%%|*}"
  expected=${entry#*|}
  "$game" --headless --save-dir "$work/save" "${options[@]}" >"$work/out" 2>"$work/err"
  code=$?
  message=$(cat "$work/err")
  if [ "$code" -eq 0 ] || [ "$code" -ge 128 ]; then
    fail "${options[*]}: exit code $code ($message)"; continue
  fi
  [ "$(wc -l <"$work/err")" -eq 1 ] || { fail "${options[*]}: not one line: $message"; continue; }
  [[ "$message" == *"$expected"* ]] || { fail "${options[*]}: expected '$expected' in: $message"; continue; }
  [ -s "$work/out" ] && { fail "${options[*]}: it ran: $(cat "$work/out")"; continue; }
  echo "ok ${options[*]}: $message"
done

exit $failed
