# Shared by the Windows scripts (sourced): where the cross toolchain lives and how its programs run.
# TAVRIN_WINDOWS_TOOLCHAIN overrides the cache folder, TAVRIN_WINDOWS_BUILD_DIR the project's Windows build.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cache="${TAVRIN_WINDOWS_TOOLCHAIN:-$HOME/.cache/tavrin-windows-toolchain}"
prefix="$cache/prefix"
triple=x86_64-w64-mingw32
windows_build="${TAVRIN_WINDOWS_BUILD_DIR:-$root/build-windows}"

# The runtime libraries of the POSIX-thread MinGW compiler (libstdc++, libgcc, winpthread).
mingw_runtime_dirs() {
  dirname "$($triple-g++-posix -print-file-name=libstdc++-6.dll)"
  dirname "$($triple-g++-posix -print-file-name=libwinpthread-1.dll)"
}

# Every library and Qt piece is built and installed.
toolchain_ready() {
  local s
  for s in qt-install sqlite sodium gtest json qcoro; do
    [ -f "$cache/stamps/$s" ] || return 1
  done
}
