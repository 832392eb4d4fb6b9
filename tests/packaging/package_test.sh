#!/usr/bin/env bash
# Builds the Debian packages with CPack, checks their control fields and lintian's verdict, unpacks
# them into a temporary root and checks what a desktop installation needs: the file layout, the
# desktop entry and metainfo (validators), the unpacked console starting on the offscreen platform
# with a fresh module on its unpacked emulator (and on another build of the library put first on
# LD_LIBRARY_PATH), the man pages (a page for every function of both headers, found by man), and
# the development package as an integrator uses it: its examples built with pkg-config and with
# CMake (find_package(Tillcore)) and run on the unpacked emulator, the Python example finding the
# library the documented way, and another build of the library put first on LD_LIBRARY_PATH.
#
# Environment (set by CTest): CPACK, CPACK_CONFIG, VERSION, APP_ID, LIBDIR (multiarch library
# folder), PROBE_DIR (folder of another build of libtillcore.so.1), SELL_ITEM_SOURCE.
set -euo pipefail
unset LD_LIBRARY_PATH TILLCORE_DB TILLCORE_TRACE

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

tmp="$(mktemp -d)"
console_pid=""
cleanup() {
  [ -n "$console_pid" ] && kill "$console_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# 1. The packages.
"$CPACK" -G DEB --config "$CPACK_CONFIG" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log"
  exit 1
}
arch="$(dpkg --print-architecture)"
console_deb="$tmp/out/tillmate_${VERSION}_${arch}.deb"
dev_deb="$tmp/out/tillmate-dev_${VERSION}_${arch}.deb"
for deb in "$console_deb" "$dev_deb"; do
  [ -f "$deb" ] || {
    echo "FAIL: no package $deb; cpack wrote: $(ls "$tmp/out")"
    exit 1
  }
done

# 2. Control fields: package, field, pattern its value must match.
while read -r deb field pattern; do
  value="$(dpkg-deb --field "$deb" "$field")"
  [[ "$value" =~ $pattern ]] || fail "$(basename "$deb") $field is '$value', expected /$pattern/"
done <<FIELDS
$console_deb Package ^tillmate$
$console_deb Version ^${VERSION//./\\.}$
$console_deb Section ^utils$
$console_deb Priority ^optional$
$console_deb Maintainer ^Dravik\ Engineering\ SIA\ <support@tillmate\.example>$
$console_deb Depends (^|\ )libqt6widgets6(\ |,|$)
$console_deb Depends (^|\ )libsqlite3-0(\ |,|$)
$console_deb Depends (^|\ )zlib1g(\ |,|$)
$console_deb Description ^service\ console\ for\ Quenta\ fiscal\ modules
$dev_deb Package ^tillmate-dev$
$dev_deb Section ^libdevel$
$dev_deb Depends ^tillmate\ \(=\ ${VERSION//./\\.}\)$
$dev_deb Description ^Tillmate\ device\ library\ -\ development\ files
FIELDS

# 3. lintian: no errors and no warnings (its notes are printed for the log).
start=$SECONDS
if ! lintian --fail-on error,warning --tag-display-limit 0 "$console_deb" "$dev_deb" >"$tmp/lintian.log" 2>&1; then
  fail "lintian reports errors or warnings"
fi
sed 's/^/lintian: /' "$tmp/lintian.log"
echo "lintian took $((SECONDS - start)) s"

# 4. The unpacked files.
root="$tmp/root"
dpkg-deb -x "$console_deb" "$root"
dpkg-deb -x "$dev_deb" "$root"
private="$root/usr/$LIBDIR/tillmate"
for path in usr/bin/tillmate usr/bin/tillmate-module usr/bin/tillmate-panel "usr/$LIBDIR/tillmate/libtillcore.so.1" \
  "usr/share/applications/$APP_ID.desktop" "usr/share/applications/$APP_ID.Panel.desktop" \
  "usr/share/metainfo/$APP_ID.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$APP_ID.svg" usr/share/doc/tillmate/copyright \
  usr/share/doc/tillmate/changelog.gz usr/share/doc/tillmate-dev/copyright usr/include/tillcore.h \
  "usr/$LIBDIR/tillmate/libtillcore.so" "usr/$LIBDIR/pkgconfig/tillcore.pc" usr/include/tillcore_module.h \
  "usr/$LIBDIR/cmake/Tillcore/TillcoreConfig.cmake" "usr/$LIBDIR/cmake/Tillcore/TillcoreConfigVersion.cmake" \
  usr/share/man/man3/tillcore.3.gz usr/share/man/man3/tillcore_module.3.gz usr/share/man/man7/tillcore-codes.7.gz \
  usr/share/doc/tillmate-dev/examples/CMakeLists.txt usr/share/doc/tillmate-dev/examples/sell-receipt/sell_receipt.c \
  usr/share/doc/tillmate-dev/examples/fault-test/fault_test.c \
  usr/share/doc/tillmate-dev/examples/python-sale/sell_receipt.py; do
  [ -e "$root/$path" ] || fail "missing /$path"
done
for size in 16 22 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done
for program in "$root"/usr/bin/*; do
  name="$(basename "$program")"
  [ -f "$root/usr/share/man/man1/$name.1.gz" ] || fail "no man page for $name"
done
# The man pages: every page carries the version; man finds the overview pages and a page for every
# function the unpacked headers declare (`man PrintRecItemDepart`); no page names a file that is
# not installed.
for page in "$root"/usr/share/man/man*/*.gz; do
  zcat "$page" | grep -q "^\.TH .*\"[^\"]*$VERSION\"" || fail "man page $(basename "$page") does not carry version $VERSION"
  zcat "$page" | grep -Eq "README|\.md\b|emulator/" && fail "man page $(basename "$page") names a file that is not installed"
done
functions="$(sed -n 's/^TILLCORE_FN_\([A-Za-z0-9]*\)(TILLCORE_DECLARE)$/\1/p' "$root/usr/include/tillcore.h";
  sed -n 's/^TILLCORE_MODULE_EXPORT [a-z ]*[ *]\([A-Za-z0-9]*\)(.*/\1/p' "$root/usr/include/tillcore_module.h")"
[ "$(wc -w <<<"$functions")" -gt 82 ] || fail "the unpacked headers declare only $(wc -w <<<"$functions") functions"
for topic in "3 tillcore" "3 tillcore_module" "7 tillcore-codes" $functions; do
  # shellcheck disable=SC2086 # "section name" is two words
  man -M "$root/usr/share/man" -w $topic >/dev/null 2>&1 || fail "man -w $topic finds no page"
done
rendered="$(MANWIDTH=80 man -M "$root/usr/share/man" PrintRecItemDepart 2>/dev/null)"
grep -q "TILLCORE_NO_RECEIPT_OPEN" <<<"$rendered" || fail "man PrintRecItemDepart does not show its result codes"

# The library files stay out of the development package's link's way: the link is the only
# development file in the private folder, and the console's package holds the soname file.
[ "$(readlink "$private/libtillcore.so")" = libtillcore.so.1 ] || fail "libtillcore.so does not link to the soname"
dpkg-deb --contents "$console_deb" | grep -q "/libtillcore\.so$" && fail "the console's package holds libtillcore.so"

# 5. Desktop entries and metainfo.
for desktop in "$root/usr/share/applications/$APP_ID.desktop" "$root/usr/share/applications/$APP_ID.Panel.desktop"; do
  desktop-file-validate "$desktop" || fail "desktop-file-validate $(basename "$desktop")"
  exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
  [ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an unpacked program"
  icon="$(sed -n 's/^Icon=//p' "$desktop")"
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon is not an unpacked icon"
done
appstreamcli validate --no-net "$root/usr/share/metainfo/$APP_ID.metainfo.xml" || fail "appstreamcli validate"
# The programs linked to the emulator find it in the private folder through their run path.
for program in tillmate-module tillmate-panel; do
  linked="$(ldd "$root/usr/bin/$program" | awk '$1 == "libtillcore.so.1" {print $3}')"
  [ "$(realpath "$linked")" = "$(realpath "$private/libtillcore.so.1")" ] ||
    fail "$program resolves libtillcore.so.1 to '$linked', not the unpacked emulator"
done
QT_QPA_PLATFORM=offscreen "$root/usr/bin/tillmate-panel" --version | grep -qx "tillmate-panel $VERSION" ||
  fail "the unpacked tillmate-panel does not start"
grep -q "<release version=\"$VERSION\"" "$root/usr/share/metainfo/$APP_ID.metainfo.xml" ||
  fail "metainfo does not name release $VERSION"

# 6. The unpacked console on a fresh module, until its main window has been painted; then which
# libtillcore.so.1 the process mapped. Case: name, LD_LIBRARY_PATH, the library file expected.
window_painted='Drawing QRegion\(0,0 [0-9]+x[0-9]+\) of QWidget\(0x[0-9a-f]+, name="FormMain"\)'
while read -r case library_path expected; do
  [ "$library_path" = - ] && library_path=""
  log="$tmp/console-$case.log"
  QT_QPA_PLATFORM=offscreen TILLCORE_DB=:memory: QT_LOGGING_RULES="qt.widgets.painting=true" \
    LD_LIBRARY_PATH="$library_path" "$root/usr/bin/tillmate" >"$log" 2>&1 &
  console_pid=$!
  shown=0
  for _ in $(seq 300); do
    grep -Eq "$window_painted" "$log" && shown=1 && break
    kill -0 "$console_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$shown" = 1 ]; then
    mapped="$(awk '$6 ~ /libtillcore\.so/ {print $6}' "/proc/$console_pid/maps" | sort -u)"
    [ "$mapped" = "$(realpath "$expected")" ] ||
      fail "$case: the console mapped '$mapped', expected $(realpath "$expected")"
    echo "$case: window shown, device library $mapped"
  else
    fail "$case: the console's window was not shown within 30 s"
    grep -v "qt.widgets.painting" "$log" | tail -20
  fi
  kill "$console_pid" 2>/dev/null || true
  wait "$console_pid" 2>/dev/null || true
  console_pid=""
done <<CASES
packaged-emulator - $private/libtillcore.so.1
library-path-first $PROBE_DIR $PROBE_DIR/libtillcore.so.1
CASES

# 7. C programs built against the unpacked development package through pkg-config. tillcore.pc
# names /usr; here its prefix is the unpacked root (PKG_CONFIG, as build systems take it).
export PKG_CONFIG_PATH="$root/usr/$LIBDIR/pkgconfig"
export PKG_CONFIG="pkg-config --define-variable=prefix=$root/usr"
[ "$(pkg-config --variable=prefix tillcore)" = /usr ] || fail "tillcore.pc prefix is '$(pkg-config --variable=prefix tillcore)', not /usr"
[ "$(pkg-config --variable=library tillcore)" = "/usr/$LIBDIR/tillmate/libtillcore.so.1" ] ||
  fail "tillcore.pc library is '$(pkg-config --variable=library tillcore)'"
flags="$($PKG_CONFIG --cflags --libs tillcore)"
echo "pkg-config --cflags --libs tillcore: $flags"
[[ "$flags" == *..* ]] && fail "tillcore.pc gives paths with '..' in them: $flags"
[ "$(pkg-config --modversion tillcore)" = "$VERSION" ] || fail "tillcore.pc version is not $VERSION"
# shellcheck disable=SC2086 # the flags are words
cc -std=c11 -Wall -Wextra -Werror "$SELL_ITEM_SOURCE" $flags -o "$tmp/sell_item" || fail "sell_item does not build"
if [ -x "$tmp/sell_item" ]; then
  linked="$(ldd "$tmp/sell_item" | awk '$1 == "libtillcore.so.1" {print $3}')"
  [ "$(realpath "$linked")" = "$(realpath "$private/libtillcore.so.1")" ] ||
    fail "sell_item resolves libtillcore.so.1 to '$linked', not the unpacked emulator"
  output="$(TILLCORE_DB=:memory: "$tmp/sell_item")" || fail "sell_item failed: $output"
  echo "$output"
  for expected in "turnover 14.70" "next receipt 2" "Coffee beans 1 kg"; do
    grep -qF "$expected" <<<"$output" || fail "sell_item did not read back '$expected'"
  done
fi

# A program's run path: the unpacked private folder, clean, as RUNPATH (after LD_LIBRARY_PATH).
check_run_path() {
  local program="$1" runpath
  runpath="$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')"
  [ -n "$runpath" ] || fail "$(basename "$program") has no RUNPATH: $(readelf -d "$program" | grep -i path)"
  [[ "$runpath" == *..* ]] && fail "$(basename "$program")'s run path has '..' in it: $runpath"
  [[ ":$runpath:" == *":$private:"* ]] || fail "$(basename "$program")'s run path $runpath does not name $private"
  local linked
  linked="$(ldd "$program" | awk '$1 == "libtillcore.so.1" {print $3}')"
  [ "$(realpath "$linked")" = "$(realpath "$private/libtillcore.so.1")" ] ||
    fail "$(basename "$program") resolves libtillcore.so.1 to '$linked', not the unpacked emulator"
  linked="$(LD_LIBRARY_PATH="$PROBE_DIR" ldd "$program" | awk '$1 == "libtillcore.so.1" {print $3}')"
  [ "$(realpath "$linked")" = "$(realpath "$PROBE_DIR/libtillcore.so.1")" ] ||
    fail "$(basename "$program") with LD_LIBRARY_PATH=$PROBE_DIR resolves libtillcore.so.1 to '$linked'"
}
[ -x "$tmp/sell_item" ] && check_run_path "$tmp/sell_item"

# 8. The installed examples: each C example built with pkg-config's flags and run; then all of them
# built with CMake from their installed folder (find_package(Tillcore)) and run by CTest.
examples="$root/usr/share/doc/tillmate-dev/examples"
for example in sell-receipt/sell_receipt fault-test/fault_test; do
  name="$(basename "$example")"
  # shellcheck disable=SC2046 # the flags are words
  if cc -std=c11 -Wall -Wextra -Werror "$examples/$example.c" $($PKG_CONFIG --cflags --libs tillcore) -o "$tmp/$name"; then
    check_run_path "$tmp/$name"
    TILLCORE_DB=:memory: "$tmp/$name" >"$tmp/$name.log" 2>&1 || fail "$name (pkg-config) failed: $(tail -5 "$tmp/$name.log")"
    echo "$name (pkg-config): $(tail -1 "$tmp/$name.log")"
  else
    fail "$name does not build with pkg-config"
  fi
done
if cmake -S "$examples" -B "$tmp/examples" -DCMAKE_PREFIX_PATH="$root/usr" >"$tmp/examples.log" 2>&1 &&
  cmake --build "$tmp/examples" >>"$tmp/examples.log" 2>&1; then
  for program in "$tmp"/examples/*/sell_receipt "$tmp"/examples/*/fault_test; do
    [ -x "$program" ] && check_run_path "$program"
  done
  if TILLCORE_DB=:memory: ctest --test-dir "$tmp/examples" --output-on-failure >>"$tmp/examples.log" 2>&1; then
    echo "examples (CMake): $(grep -c "Passed" "$tmp/examples.log") passed"
  else
    fail "the examples built with CMake fail their tests"
    tail -30 "$tmp/examples.log"
  fi
else
  fail "the examples do not build with CMake from the unpacked package"
  tail -30 "$tmp/examples.log"
fi

# 9. The Python example finds the library the documented way: the unpacked emulator through
# pkg-config's library variable; another build on LD_LIBRARY_PATH first (the probe exports no
# BeginFiscalReceipt, so ctypes names the file it loaded when it looks the function up).
if output="$(TILLCORE_DB=:memory: python3 "$examples/python-sale/sell_receipt.py" 2>&1)"; then
  grep -q "agrees with the module's" <<<"$output" || fail "the Python example did not check the journal: $output"
  echo "python-sale: $(tail -1 <<<"$output")"
else
  fail "the Python example failed: $output"
fi
output="$(LD_LIBRARY_PATH="$PROBE_DIR" TILLCORE_DB=:memory: python3 "$examples/python-sale/sell_receipt.py" 2>&1)" &&
  fail "the Python example ran on the emulator with another build first on LD_LIBRARY_PATH"
grep -q "$PROBE_DIR/libtillcore.so.1" <<<"$output" ||
  fail "the Python example did not load the build on LD_LIBRARY_PATH: $output"

[ "$failures" -eq 0 ] && echo "packages: all checks passed"
exit $((failures > 0))
