#!/usr/bin/env bash
# Takes the README's picture of the console and the module panel side by side on a 1366 x 768
# screen, placed as ./run.sh places them: both run on a fresh module under a virtual X server, a
# user's clicks and typing (xdotool) sell a receipt in the console, show a line on the customer
# display and open the drawer, then start a second receipt and pay it short, so the console's
# "Error" box and the panel's call log stand next to each other.
#   scripts/readme-screenshot.sh [OUTPUT.png]     default docs/screenshots/console-and-panel.png
# Needs a build (./run.sh or ./test.sh made one); installs xdotool when missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/docs/screenshots/console-and-panel.png}"
bin="${TILLMATE_BUILD_DIR:-$root/build}/bin"
if ! command -v xdotool >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends xdotool
fi

work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1366x768x24 -wr -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display" TILLCORE_DB="$work/module.sqlite"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break || sleep 0.1; done

console_args=()
console_x="$("$bin/tillmate-panel" --console-position 2>/dev/null || true)" # as run.sh does
[ -z "$console_x" ] || console_args=(-qwindowgeometry "$console_x")
"$bin/tillmate-panel" >"$work/panel.log" 2>&1 &
pids+=($!)
"$bin/tillmate" "${console_args[@]}" >"$work/console.log" 2>&1 &
pids+=($!)
console="$(xdotool search --sync --name '^Dravik EngineerinG' | head -1)"
xdotool search --sync --name '^Tillmate module panel' >/dev/null
sleep 1
eval "$(xdotool getwindowgeometry --shell "$console")" # X, Y: the console's client area

# Clicks and typing at places of the console's pages (client coordinates).
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1 && sleep 0.3; }
typein() { xdotool mousemove $((X + $1)) $((Y + $2)) click --repeat 3 1 && xdotool type --delay 15 "$3"; }
sell() { # name quantity price
  typein 180 70 "$1" && typein 137 97 "$2" && typein 137 124 "$3" && click 710 84
}
click 380 12                                       # Other
typein 243 70 "Coffee beans   9.80" && typein 243 96 "Total         11.05"
click 460 68                                       # Display Lines
click 73 242                                       # Open Drawer
click 192 12                                       # Fiscal Receipt
click 710 52                                       # Begin Fiscal Receipt
sell "Coffee beans" 2 4.90 && sell "Milk" 1 1.25
typein 110 348 20 && click 710 244                 # cash 20, End Fiscal Receipt
click 710 52 && sell "Bread" 1 2.40
typein 110 348 1 && click 710 244                  # paid short: the "Error" box
sleep 1.5                                          # the panel looks five times a second

mkdir -p "$(dirname "$out")"
import -window root "$out" # the whole screen
echo "$out"
