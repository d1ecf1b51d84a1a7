#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, with the toolchain's DLLs and Qt plugins found:
#   scripts/windows/wine.sh program.exe [arguments...]
# WINEPREFIX defaults to a throw-away-able prefix inside the Windows build folder.
set -euo pipefail
source "$(dirname "$0")/env.sh"

export WINEPREFIX="${WINEPREFIX:-$windows_build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
path="Z:$prefix/bin"
while read -r dir; do path="$path;Z:$dir"; done < <(mingw_runtime_dirs)
export WINEPATH="$path${WINEPATH:+;$WINEPATH}"
export QT_PLUGIN_PATH="${QT_PLUGIN_PATH:-Z:$prefix/plugins}"
if [ ! -d "$WINEPREFIX" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
fi
exec wine "$@"
