#!/usr/bin/env bash
# Sets everything up and opens the Tillmate console on the built-in module emulator, with the
# module panel (the emulated till's paper roll, customer display, drawer and call log) beside it.
# The emulator keeps its memory in ~/.local/share/tillmate/module.sqlite (TILLCORE_DB names another
# file, or :memory: for a fresh module that only the console sees). TILLMATE_PANEL=0 leaves the
# panel closed.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" != --launch ]; then
  source scripts/setup.sh
  export build_dir
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting the console under a virtual X server (xvfb-run)." >&2
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --launch
  fi
fi

# The console runs until it is closed; the panel goes with it. Where the screen is too narrow for
# the panel right of the console in the middle (1366 pixels, say), the panel says how far left the
# console must open for both to stand side by side (Qt's -qwindowgeometry +X places it there).
panel_pid=""
console_args=()
if [ "${TILLMATE_PANEL:-1}" != 0 ] && [ "${TILLCORE_DB:-}" != ":memory:" ]; then
  console_x="$("$build_dir/bin/tillmate-panel" --console-position 2>/dev/null || true)"
  [ -z "$console_x" ] || console_args=(-qwindowgeometry "$console_x")
  "$build_dir/bin/tillmate-panel" &
  panel_pid=$!
fi
status=0
"$build_dir/bin/tillmate" "${console_args[@]}" || status=$?
[ -z "$panel_pid" ] || kill "$panel_pid" 2>/dev/null || true
exit "$status"
