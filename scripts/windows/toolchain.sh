#!/usr/bin/env bash
# Builds the Windows cross toolchain: MinGW-w64 (POSIX threads) and Wine from Debian, then Qt base, QCoro,
# libsodium, SQLite, GoogleTest and nlohmann-json cross-built for x86_64-w64-mingw32 from Debian's own source
# packages into a cache folder outside the work tree.
#
# Usage: scripts/windows/toolchain.sh [step...]
#   Without steps every step runs in order. Steps: packages sources fetch qt sqlite sodium gtest json qcoro summary
#   Each finished step leaves a stamp file, so a run cut short goes on where it stopped; the Qt build itself is a
#   Ninja build and resumes where it stopped too.
#
# Environment:
#   TAVRIN_WINDOWS_TOOLCHAIN  cache folder (default ~/.cache/tavrin-windows-toolchain)
#   TAVRIN_WINDOWS_JOBS       parallel build jobs (default 2)
#
# Layout of the cache: src/ (unpacked source packages), build/ (build trees), prefix/ (the installed libraries,
# CMAKE_PREFIX_PATH for the project), stamps/, toolchain.log (one line per step: time and size).
set -euo pipefail

source "$(dirname "$0")/env.sh"
jobs="${TAVRIN_WINDOWS_JOBS:-2}"
src="$cache/src"
bld="$cache/build"
stamps="$cache/stamps"
log="$cache/toolchain.log"
toolchain_file="$root/cmake/toolchains/mingw-w64.cmake"
mkdir -p "$src" "$bld" "$prefix" "$stamps"

note() { echo "[toolchain] $*"; }

# Runs one step unless its stamp exists, then logs how long it took and how big its output is.
step() {
  local name="$1" out="$2"
  shift 2
  if [ -f "$stamps/$name" ]; then
    note "$name: already done"
    return 0
  fi
  # One run per step at a time: a second run (say, a later session while this one still builds) says so and stops.
  local lock
  exec {lock}>"$stamps/$name.lock"
  if ! flock -n "$lock"; then
    note "$name: another run is building it now"
    return 1
  fi
  note "$name: starting"
  local start=$SECONDS
  "$@"
  exec {lock}>&-
  local secs=$((SECONDS - start))
  local size="-"
  if [ -n "$out" ] && [ -e "$out" ]; then size="$(du -sh "$out" | cut -f1)"; fi
  printf '%s %-10s %4dm%02ds size %s\n' "$(date -u +%FT%TZ)" "$name" $((secs / 60)) $((secs % 60)) "$size" |
    tee -a "$log"
  touch "$stamps/$name"
}

packages() {
  local wanted=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine dpkg-dev cmake ninja-build
    pkg-config qt6-base-dev qt6-base-dev-tools qcoro-qt6-dev zip xvfb xdotool x11-apps autoconf automake libtool tcl)
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Adds source entries mirroring every binary entry the machine already uses, so `apt-get source` fetches from
# wherever this machine's packages come from.
sources() {
  local list=/etc/apt/sources.list.d/tavrin-deb-src.sources
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    note "sources: source entries already present"
  else
    {
      for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f"
        echo
      done
    } | $sudo tee "$list.tmp" >/dev/null
    if [ -f /etc/apt/sources.list ]; then
      sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/tavrin-deb-src.list >/dev/null
    fi
    $sudo mv "$list.tmp" "$list"
  fi
  $sudo apt-get update -qq
}

fetch() {
  cd "$src"
  local p
  for p in qt6-base libsodium sqlite3 googletest nlohmann-json3; do
    compgen -G "$src/$p-[0-9]*/" >/dev/null || apt-get source -qq "$p" >/dev/null
  done
  # QCoro's source package is optional: the kiosk needs only its header part (see qcoro_build).
  compgen -G "$src/qcoro-[0-9]*/" >/dev/null || apt-get source -qq qcoro >/dev/null 2>&1 ||
    note "fetch: the qcoro source package cannot be fetched from this machine's apt sources"
  rm -f "$src"/*.tar.* "$src"/*.dsc "$src"/*.diff.gz
}

srcdir() { compgen -G "$src/$1-[0-9]*" | head -n1; }

# Qt base: only what the kiosk links (Core, Gui, Widgets, Network, Concurrent, Test) and the Windows platform
# plugin; Debian's host tools build the code generators' output. Debian's source leaves out the pen tablet
# library, which the kiosk does not need either.
qt_configure() {
  local s
  s="$(srcdir qt6-base)"
  cmake -S "$s" -B "$bld/qtbase" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_openssl=no -DFEATURE_schannel=ON \
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF -DFEATURE_system_md4c=OFF \
    >"$bld/qtbase-configure.log" 2>&1 || {
    tail -n 40 "$bld/qtbase-configure.log"
    return 1
  }
}

qt_build() { nice -n 19 cmake --build "$bld/qtbase" --parallel "$jobs"; }
qt_install() { cmake --install "$bld/qtbase" >/dev/null; }

qt() {
  step qt-configure "$bld/qtbase" qt_configure
  step qt-build "$bld/qtbase" qt_build
  step qt-install "$prefix" qt_install
}

cmake_lib() {
  local name="$1" s="$2"
  shift 2
  cmake -S "$s" -B "$bld/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >/dev/null
  nice -n 19 cmake --build "$bld/$name" --parallel "$jobs" >/dev/null
  cmake --install "$bld/$name" >/dev/null
}

# SQLite is compiled from its amalgamation the way its own build does, into a DLL with an import library.
sqlite_build() {
  local s o="$bld/sqlite"
  s="$(srcdir sqlite3)"
  mkdir -p "$o" "$prefix/bin" "$prefix/lib" "$prefix/include"
  if [ ! -f "$o/sqlite3.c" ]; then
    # The amalgamation is the same for every platform: generated with the build machine's tools.
    (cd "$o" && "$s/configure" >/dev/null && nice -n 19 make sqlite3.c >/dev/null)
  fi
  # The options Debian builds its library with (limits such as the number of bound values included), but
  # the one that needs a regenerated parser.
  local options
  mapfile -t options < <(grep -o -- '-DSQLITE_[A-Z0-9_]*\(=[0-9]*\)\?' "$s/debian/rules" | sort -u |
    grep -v UPDATE_DELETE_LIMIT)
  nice -n 19 $triple-gcc-posix -O2 -shared -o "$prefix/bin/sqlite3.dll" "$o/sqlite3.c" -I"$o" "${options[@]}" \
    "-DSQLITE_API=__declspec(dllexport)" -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a"
  cp "$o/sqlite3.h" "$s/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$o/sqlite3.h" "$prefix/include/"
}

sodium_build() {
  local s o="$bld/libsodium"
  s="$(srcdir libsodium)"
  mkdir -p "$o"
  # Debian's source is the repository, without the generated configure script (its build makes it too).
  [ -x "$s/configure" ] || (cd "$s" && autoreconf -fi >/dev/null 2>&1)
  (cd "$o" && "$s/configure" --host=$triple --prefix="$prefix" --disable-static --enable-shared \
    CC=$triple-gcc-posix >/dev/null &&
    nice -n 19 make -j"$jobs" >/dev/null && make install >/dev/null)
}

gtest_build() { cmake_lib googletest "$(srcdir googletest)" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF; }
json_build() { cmake_lib nlohmann-json "$(srcdir nlohmann-json3)" -DJSON_BuildTests=OFF; }
# QCoro's coroutine types (Task, the QFuture awaiter) are headers only; the kiosk uses nothing else. From the
# source package when the apt sources have it, else the same version's headers from Debian's qcoro-qt6-dev
# (the architecture-independent part: headers and the header target's CMake files).
qcoro_build() {
  if [ -n "$(srcdir qcoro)" ]; then
    qcoro_from_source
    return
  fi
  note "qcoro: no source package, installing the header part of qcoro-qt6-dev"
  local host_cmake=/usr/lib/x86_64-linux-gnu/cmake
  rm -rf "$prefix/include/qcoro6" "$prefix/lib/cmake/QCoro6" "$prefix/lib/cmake/QCoro6Coro"
  mkdir -p "$prefix/include" "$prefix/lib/cmake"
  cp -r /usr/include/qcoro6 "$prefix/include/"
  cp -r "$host_cmake/QCoro6" "$host_cmake/QCoro6Coro" "$prefix/lib/cmake/"
  # Debian's files sit one folder deeper (lib/<multiarch>/cmake); the import prefix is found one level up.
  sed -i '0,/get_filename_component(_IMPORT_PREFIX "${_IMPORT_PREFIX}" PATH)/{//d}' \
    "$prefix/lib/cmake/QCoro6Coro/QCoro6CoroTargets.cmake"
}

qcoro_from_source() {
  cmake_lib qcoro "$(srcdir qcoro)" -DUSE_QT_VERSION=6 -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF \
    -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QML=OFF -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF \
    -DQCORO_WITH_QTNETWORK=ON -DQCORO_WITH_QTTEST=OFF -DQCORO_WITH_QTDESIGNER=OFF \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
}

summary() {
  note "summary ($log):"
  cat "$log"
  note "cache size: $(du -sh "$cache" | cut -f1), installed prefix: $(du -sh "$prefix" | cut -f1)"
}

run() {
  case "$1" in
  packages) step packages "" packages ;;
  sources) step sources "" sources ;;
  fetch) step fetch "$src" fetch ;;
  qt) qt ;;
  sqlite) step sqlite "$prefix/bin/sqlite3.dll" sqlite_build ;;
  sodium) step sodium "$bld/libsodium" sodium_build ;;
  gtest) step gtest "$bld/googletest" gtest_build ;;
  json) step json "$prefix/include/nlohmann" json_build ;;
  qcoro) step qcoro "$prefix/include/qcoro6" qcoro_build ;;
  summary) summary ;;
  *)
    echo "unknown step: $1" >&2
    return 2
    ;;
  esac
}

main() {
  local steps=("$@")
  [ ${#steps[@]} -eq 0 ] && steps=(packages sources fetch qt sqlite sodium gtest json qcoro summary)
  local total_start=$SECONDS s
  for s in "${steps[@]}"; do run "$s"; done
  note "finished in $(((SECONDS - total_start) / 60))m$(((SECONDS - total_start) % 60))s"
}

# One line: bash has read all of it before it runs, so editing this file during a long build is safe.
main "$@"; exit $?
