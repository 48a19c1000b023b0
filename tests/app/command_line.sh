#!/usr/bin/env bash
# Options the game cannot play are refused with one line naming them and a non-zero exit;
# the log's warnings reach the terminal unless --quiet, its information lines with --verbose.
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
  "--verbose --quiet|--verbose excludes --quiet"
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

# The loose crate has no key of its own: a warning. Building the world's navigation mesh is
# information.
crate=$source/tests/app/scenes/fading_crate.json
warning="[warning] Disposable on 'Loose Crate' has no GenerateGUID"
for level in default --quiet --verbose; do
  flags=()
  [ "$level" != default ] && flags=("$level")
  "$game" --headless --frames 2 --scene "$crate" --save-dir "$work/save" "${flags[@]}" \
    >/dev/null 2>"$work/crate" || fail "$level: exit code $?"
  "$game" --headless --frames 1 --save-dir "$work/save" "${flags[@]}" \
    >/dev/null 2>"$work/world" || fail "$level: exit code $?"
  shown=no
  grep -qF "$warning" "$work/crate" && shown=yes
  info=no
  grep -q '^\[info\] Navigation mesh' "$work/world" && info=yes
  case $level in
    default) [ "$shown $info" = "yes no" ] ;;
    --quiet) [ "$shown $info" = "no no" ] ;;
    --verbose) [ "$shown $info" = "yes yes" ] ;;
  esac || { fail "$level: warning shown $shown, information $info"; continue; }
  echo "ok $level: warning $shown, information $info"
done
exit $failed
