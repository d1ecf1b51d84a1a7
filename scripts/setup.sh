#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the benchmarks and the demo need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build pkg-config dpkg-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-httpserver-dev libqt6opengl6-dev
  qcoro-qt6-dev nlohmann-json3-dev libsqlite3-dev sqlite3 libsodium-dev
  libcanberra-dev sound-theme-freedesktop
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps python3
  cage xwayland qt6-wayland
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64
  clang libclang-rt-14-dev
  openssl ca-certificates
  clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "[setup] installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "[setup] done"
