#!/usr/bin/env bash
# Installs what is missing, builds the kiosk and starts it against the bundled development back office and its
# sample catalogue (unless TAVRIN_API_URL names another back office), and prints the demo account and a few sample
# barcodes. Without a display it runs on a virtual one (Xvfb) in a throw-away home, signs in through the screen,
# scans a sample barcode and prints the paths of the screenshots. Ctrl+C stops the kiosk and the back office.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" tavrin tavrin_app tavrin-backoffice
build="${TAVRIN_BUILD_DIR:-$root/build}"
kiosk="$build/bin/tavrin"

source "$root/scripts/dev-services.sh"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

if [ -z "${TAVRIN_API_URL:-}" ]; then
  log="$(mktemp)"
  start_backoffice "$build/bin" "$log"
  echo "Development back office: $TAVRIN_API_URL (sample catalogue)"
  tail -n +2 "$log"
  echo "Demo sign-in: user name demo, password demo1234 (\"multi\" / multi1234 chooses among two companies)."
  echo "Sample barcodes of the demo company: 8690010000002 (süt, 11.00 TL), 8690010000040, 8690010000064."
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the kiosk on a virtual display (Xvfb)."
  start_virtual_display "$(mktemp)"
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
  fi
  # A home of its own, so the demo always starts at the sign-in screen and leaves the user's files alone.
  demo_home="$(mktemp -d)"
  export HOME="$demo_home"
  unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
  "$kiosk" "$@" &
  pids+=($!)
  kiosk_pid=$!
  echo "Signing in as demo through the screen and scanning 8690010000002 ..."
  bash "$root/scripts/kiosk-drive.sh" demo demo1234 8690010000002 "$build/screenshots" ||
    echo "The demo could not drive the kiosk; it keeps running." >&2
  echo "Press Ctrl+C to stop."
  wait "$kiosk_pid"
  exit 0
fi

echo "Press Ctrl+C to stop."
"$kiosk" "$@" &
pids+=($!)
wait "${pids[-1]}"
