#!/usr/bin/env bash
# The GUI tests once more, in a build with AddressSanitizer and UndefinedBehaviorSanitizer: the unit
# tests, the page tests (window + recording fake device), the end-to-end tests (window + emulator),
# the binding tests and the module panel's tests (its window following a module another process
# uses). The test command runs it as the CTest entry `sanitized_gui_tests`.
#   scripts/sanitized-tests.sh [CTEST-ARGUMENTS...]   e.g. -R page_tests to run only the page tests
#
# The tree is a build of its own (TILLMATE_SANITIZED_DIR, default build/sanitized) with the same
# compiler as the main build; every project library, the emulator and the tests in it are
# instrumented, and only the targets these tests need are built. A heap or stack fault, a leak, or
# undefined behaviour (signed overflow, a bad shift or cast, a null or misaligned access, ...) ends
# the test process at once with the report and fails the run. The leaks that libraries outside the
# project (Qt, the system's) keep until exit are suppressed by tests/sanitizers/lsan.supp, each
# entry explained there; project code is never suppressed.
#
# Cost on 2 cores, measured from a fresh clone with an empty compiler cache: 2 min 50 s in all on
# an otherwise idle machine (about 6 minutes of processor time), of which the tests take about
# 40 s; with the tree already built the entry takes about 35 s. The code is compiled at -O0 with
# line tables only (-g1): on these sources -O1 compiles 1.3 to 2 times slower, which the faster
# test run does not win back, and full debug information adds a tenth to the build for nothing a
# report needs (its stack shows function, file and line either way).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tree="${TILLMATE_SANITIZED_DIR:-$root/build/sanitized}"
sanitize="-fsanitize=address,undefined"
flags="$sanitize -fno-sanitize-recover=all -fno-omit-frame-pointer"

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
cmake -G Ninja -S "$root" -B "$tree" -DTILLMATE_NESTED_TREE=ON -DTILLMATE_SANITIZE=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O0 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build "$tree" --target unit_tests page_tests e2e_tests binding_tests binding_tests_beside \
  panel_tests panel_till_driver tillcore tillcore_probe -- -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$tree" --output-on-failure --timeout 600 \
  -R '^(unit_tests|page_tests|e2e\.|binding_tests|panel\.)' "$@"
