#!/usr/bin/env bash
# The Windows build and its unit tests under Wine, when the cross toolchain is in its cache folder. Without it
# this says so in one line and succeeds: the toolchain takes longer to build than a CI run allows.
set -euo pipefail
source "$(dirname "$0")/env.sh"

if ! toolchain_ready || ! command -v wine >/dev/null || ! command -v xvfb-run >/dev/null; then
  echo "[windows] skipped: no cross toolchain in $cache (scripts/windows/toolchain.sh builds it, which takes" \
    "longer than a CI run allows)"
  exit 0
fi
bash "$root/scripts/windows/build.sh"
# A fresh Wine prefix for every run, so the tests' per-user folders (AppData) start empty.
export WINEPREFIX="$windows_build/wineprefix-ci"
rm -rf "$WINEPREFIX"
"$root/scripts/windows/wine.sh" cmd.exe /c ver >/dev/null
cd "$windows_build"
xvfb-run -a ctest --output-on-failure "$@"
bash "$root/scripts/windows/package.sh"
