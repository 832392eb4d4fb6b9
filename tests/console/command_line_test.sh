#!/usr/bin/env bash
# tillmate --help and --version answer on standard output with status 0, with no display and no
# platform named, where opening a window would abort. Usage: command_line_test.sh TILLMATE VERSION
set -uo pipefail
ulimit -c 0 # the console that cannot open a display aborts; no core file for that
tillmate="$1"
version="$2"
failures=0
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs the console with the arguments given, without any display; sets status, stdout and stderr.
run() {
  # In a subshell of its own, whose report of a console that aborted goes nowhere.
  (env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$tillmate" "$@" >"$out" 2>"$err"
    exit $?) 2>/dev/null
  status=$?
}

# arguments | what standard output starts with
cases=(
  "--version|tillmate $version"
  "--help|Usage: tillmate [--help | --version]"
  "--version --help|tillmate $version"
  "--help --version|Usage: tillmate"
  "-platform offscreen --version|tillmate $version"
  "--frobnicate --help|Usage: tillmate"
)
for case in "${cases[@]}"; do
  args="${case%%|*}"
  expected="${case#*|}"
  # shellcheck disable=SC2086 # the arguments are split on purpose
  run $args
  [ "$status" -eq 0 ] || fail "tillmate $args: status $status, stderr: $(cat "$err")"
  [ "$(head -c ${#expected} "$out")" = "$expected" ] || fail "tillmate $args printed: $(cat "$out")"
  [ -s "$err" ] && fail "tillmate $args wrote to standard error: $(cat "$err")"
done

run --version
[ "$(cat "$out")" = "tillmate $version" ] || fail "--version printed more than its line: $(cat "$out")"
run --help
grep -q -- "--version  print the version and exit" "$out" || fail "--help does not list --version"

# Written to a full device, the answer fails with status 1 and says so.
if [ -w /dev/full ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tillmate" --version >/dev/full 2>"$err"
  status=$?
  [ "$status" -eq 1 ] || fail "--version to a full device: status $status"
  grep -q "cannot write" "$err" || fail "--version to a full device said: $(cat "$err")"
fi

# After "--" the options are no longer options: the console would start, and without a display it
# cannot, so it ends with a failure instead of printing the version.
run -- --version
[ "$status" -ne 0 ] || fail "tillmate -- --version answered as an option: $(cat "$out")"
grep -q "tillmate $version" "$out" && fail "tillmate -- --version printed the version"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "tillmate --help and --version answer without a display"
