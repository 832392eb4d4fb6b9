#!/usr/bin/env bash
# The start-up benchmark: the console against an empty window of its shape, on the offscreen
# platform and then on X (a virtual X server, xvfb-run). Builds what it needs into the build folder.
#   scripts/startup-bench.sh [rounds] [build-dir]     (default 21 rounds, ./build)
# Each round runs the console and the floor program once each, in turn; see bench/startup/Runner.cpp.
# Figures depend on what else the machine runs: the processor-time lines count this program only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-21}"
build="${2:-$root/build}"

cmake --build "$build" --target tillmate_startup_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bin/tillmate_startup_bench" "$rounds"
echo
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/tillmate_startup_bench" "$rounds"
