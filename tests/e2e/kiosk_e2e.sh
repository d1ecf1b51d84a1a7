#!/usr/bin/env bash
# End to end, the real kiosk executable on a virtual display (Xvfb) against the development back office: the
# operator types the sign-in, picks a company in the company and branch dialog, the first setup downloads its
# catalogue, and a scanned barcode of that company shows its product card with the price.
#   kiosk_e2e.sh <build/bin folder> <source root>
# Starts its own back office, display and kiosk in a throw-away home and stops them by pid.
set -euo pipefail
bin="$1" root="$2"
for tool in Xvfb xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME

"$bin/tavrin-backoffice" --port 0 >"$work/backoffice.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/backoffice.log" ] && break; sleep 0.1; done
export TAVRIN_API_URL="$(head -n 1 "$work/backoffice.log")" TAVRIN_STORAGE_URL="$(head -n 1 "$work/backoffice.log")"

# Xvfb picks a free display itself and writes its number once it accepts clients, so tests running at the same
# time never race for one.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"

"$bin/tavrin" >"$work/kiosk.log" 2>&1 &
pids+=($!)
# "multi" may work for two companies: the dialog is shown and the driver picks the second, "Ege Toptan Gıda";
# 8690010007292 is one of its products (34,25 TL).
if ! bash "$root/scripts/kiosk-drive.sh" multi multi1234 8690010007292 "$work/shots" choose; then
  cat "$work/kiosk.log" >&2
  exit 1
fi
if ! python3 "$root/tests/e2e/price_shown.py" "$work/shots/kiosk-product.png"; then
  echo "The product card's price is not on the screen; kiosk output:" >&2
  cat "$work/kiosk.log" >&2
  cp "$work/shots/"*.png "${TMPDIR:-/tmp}/" 2>/dev/null || true
  exit 1
fi
echo "Signed in, chose the company, set up, scanned: the price is shown."
