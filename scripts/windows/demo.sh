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

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT INT TERM

log="$(mktemp)"
"$build/bin/tavrin-backoffice" --port 0 >"$log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ "$(wc -l <"$log")" -ge 2 ] && break; sleep 0.1; done
TAVRIN_API_URL="$(head -n 1 "$log")"
case "$TAVRIN_API_URL" in
  http://127.0.0.1:*) ;;
  *) echo "[windows] the development back office did not start" >&2; cat "$log" >&2; exit 1 ;;
esac
export TAVRIN_API_URL TAVRIN_STORAGE_URL="$TAVRIN_API_URL"

display_number=99
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
  display_number=$((display_number + 1))
done
Xvfb ":$display_number" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display_number"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display_number" ] && break; sleep 0.1; done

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
