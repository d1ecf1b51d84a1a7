#!/usr/bin/env bash
# Installs what is missing, builds the kiosk and starts it. Without a display it runs on a virtual one
# (Xvfb) and writes a screenshot of the window to a path it prints.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" tavrin tavrin_app
build="${TAVRIN_BUILD_DIR:-$root/build}"
kiosk="$build/bin/tavrin"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the kiosk on a virtual display (Xvfb)."
  display_number=99
  while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
    display_number=$((display_number + 1))
  done
  Xvfb ":$display_number" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=":$display_number"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display_number" ] && break; sleep 0.1; done
  shot="${TAVRIN_SCREENSHOT:-$root/build/kiosk-screenshot.png}"
  export TAVRIN_SCREENSHOT="$shot"
  echo "A screenshot of the kiosk window will be written to: $shot"
  echo "Press Ctrl+C to stop."
fi

"$kiosk" "$@" &
pids+=($!)
wait "${pids[-1]}"
