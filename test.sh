#!/usr/bin/env bash
# Sets everything up and runs every test: codecs, pages on the recording fake device, the window on
# the real emulator, the emulator's own tests, tillmate-module and the module panel, the packages,
# the examples on the emulator, the documentation check of the device library, the format and layer
# checks, each fuzz target for a few seconds, and the GUI tests once more
# under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --timeout 900
