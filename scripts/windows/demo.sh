#!/usr/bin/env bash
# The Windows kiosk under Wine against the Linux development back office on loopback: tavrinctl.exe signs the
# terminal in (its first synchronization downloads the catalogue), tavrin.exe starts on a virtual display, a
# barcode is typed as a keyboard-wedge scanner types it, and the product card is saved as a screenshot.
#   scripts/windows/demo.sh [screenshot dir]   (default docs/screenshots)
set -euo pipefail
source "$(dirname "$0")/env.sh"
shots="${1:-$root/docs/screenshots}"
build="${TAVRIN_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" tavrin-backoffice >/dev/null

source "$root/scripts/dev-services.sh"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT INT TERM

start_backoffice "$build/bin" "$(mktemp)"
start_virtual_display "$(mktemp)"

# A throw-away Windows user: its AppData holds the sealed sign-in that tavrin.exe reads after tavrinctl.exe.
export WINEPREFIX="$windows_build/wineprefix-demo"
rm -rf "$WINEPREFIX"
wine="$root/scripts/windows/wine.sh"
bin="$windows_build/bin"
printf '%s\n' demo1234 | "$wine" "$bin/tavrinctl.exe" signin --user demo --password -
"$wine" "$bin/tavrin.exe" &
pids+=($!)
bash "$root/scripts/kiosk-drive.sh" - - 8690010000002 "$shots"
mv "$shots/kiosk-product.png" "$shots/windows-wine-product.png"
echo "[windows] screenshot: $shots/windows-wine-product.png"
