#!/usr/bin/env bash
# Installs what is missing, builds the kiosk and starts it against the bundled development back office and its
# sample catalogue (unless TAVRIN_API_URL names another back office). Without a display it runs on a virtual one
# (Xvfb) and writes a screenshot of the window to a path it prints.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" tavrin tavrin_app tavrin-backoffice
build="${TAVRIN_BUILD_DIR:-$root/build}"
kiosk="$build/bin/tavrin"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

if [ -z "${TAVRIN_API_URL:-}" ]; then
  log="$(mktemp)"
  "$build/bin/tavrin-backoffice" --port 0 >"$log" 2>&1 &
  pids+=($!)
  # The first line is the base address; the sample accounts follow.
  for _ in $(seq 100); do [ "$(wc -l <"$log")" -ge 2 ] && break; sleep 0.1; done
  TAVRIN_API_URL="$(head -n 1 "$log")"
  case "$TAVRIN_API_URL" in
    http://127.0.0.1:*) ;;
    *) echo "The development back office did not start:" >&2; cat "$log" >&2; exit 1 ;;
  esac
  export TAVRIN_API_URL
  echo "Development back office: $TAVRIN_API_URL (sample catalogue)"
  tail -n +2 "$log"
fi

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
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
  fi
  shot="${TAVRIN_SCREENSHOT:-$build/kiosk-screenshot.png}"
  export TAVRIN_SCREENSHOT="$shot"
  echo "A screenshot of the kiosk window will be written to: $shot"
  echo "Press Ctrl+C to stop."
fi

"$kiosk" "$@" &
pids+=($!)
wait "${pids[-1]}"
