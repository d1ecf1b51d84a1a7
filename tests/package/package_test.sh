#!/usr/bin/env bash
# Builds the Debian package of this build, unpacks it with dpkg-deb into a throw-away root (no installation, no
# root rights) and runs what it holds from there: the package is complete (the kiosk finds its UI program, the
# documented settings file is in it, it logs where tavrinctl reads), relocatable (nothing points back into the build folder) and depends on
# run-time packages only.
#   package_test.sh <build folder> <project version>
set -euo pipefail
build="$1" version="$2"
for tool in dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

arch="$(dpkg --print-architecture)"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb="$work/out/tavrin_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$work/out"; fail "no tavrin_${version}_${arch}.deb"; }

# Run-time dependencies only: no compiler, build tool, development or test package.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
echo "$depends" | grep -q 'libqt6widgets6' || fail "the Qt run-time libraries are not among the dependencies"
if echo "$depends" | tr ',' '\n' | grep -Eq '(-dev|^ *g\+\+|^ *gcc|^ *cmake|^ *ninja|gtest|gmock|benchmark|xvfb)'; then
  fail "a build or test package among the dependencies"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/tavrin usr/bin/tavrinctl usr/lib/tavrin/data/app.so usr/share/doc/tavrin/tavrin.conf.example; do
  [ -e "$root/$file" ] || fail "$file is missing from the package"
done
# Every search path must be the system's or relative: the build folder does not exist on a kiosk PC.
if readelf -d "$root"/usr/lib/tavrin/tavrin "$root"/usr/lib/tavrin/tavrinctl "$root"/usr/lib/tavrin/data/app.so |
  grep -E 'RPATH|RUNPATH' | grep -F "$build"; then
  fail "a search path points into the build folder"
fi

export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_CONFIG_DIRS TAVRIN_CONFIG

"$root/usr/bin/tavrinctl" --version | tee "$work/ctl-version"
grep -Eq "^tavrinctl ${version//./\\.}( \(|$)" "$work/ctl-version" || fail "tavrinctl --version"
"$root/usr/bin/tavrin" --version | tee "$work/kiosk-version"
[ "$(cut -d' ' -f2- "$work/kiosk-version")" = "$(cut -d' ' -f2- "$work/ctl-version")" ] ||
  fail "the kiosk and tavrinctl name different versions"

# The kiosk from the unpacked root, offscreen: it loads its UI program, draws the sign-in screen and ends.
status=0
QT_QPA_PLATFORM=offscreen TAVRIN_EXIT_AFTER_MS=3000 TAVRIN_SCREENSHOT="$work/kiosk.png" \
  timeout 60 "$root/usr/bin/tavrin" >"$work/kiosk.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/kiosk.log"; fail "the unpacked kiosk ended with $status"; }
[ -s "$work/kiosk.png" ] || { cat "$work/kiosk.log"; fail "the unpacked kiosk drew no window"; }
# Its log: in the user's state folder, the first line naming the same version as --version.
log="$HOME/.local/state/Tavrin/logs/tavrin.log"
[ -s "$log" ] || fail "the kiosk wrote no log at $log"
head -n 1 "$log"
head -n 1 "$log" | grep -qF "Sürüm $(cut -d' ' -f2- "$work/kiosk-version") başlatıldı" || fail "the log's first line"
"$root/usr/bin/tavrinctl" logs --lines 1000 | grep -qF "Sürüm" || fail "tavrinctl logs"
echo "the unpacked package runs"
