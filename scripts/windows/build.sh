#!/usr/bin/env bash
# Configures and builds the Windows kiosk with the cross toolchain (scripts/windows/toolchain.sh):
# tavrin.exe, data/app.dll, tavrinctl.exe and the Windows unit tests, in build-windows/.
#   scripts/windows/build.sh [extra cmake --build arguments, e.g. --target tavrin]
set -euo pipefail
source "$(dirname "$0")/env.sh"

if ! toolchain_ready; then
  echo "[windows] the cross toolchain is not complete in $cache: run scripts/windows/toolchain.sh" >&2
  exit 1
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$windows_build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64.cmake" -DTAVRIN_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/windows/wine.sh" \
    "${launcher[@]}"
fi
nice -n 19 cmake --build "$windows_build" --parallel "${TAVRIN_WINDOWS_JOBS:-2}" "$@"
