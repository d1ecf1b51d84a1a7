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
# shellcheck source=../../scripts/throwaway-session.sh
source "$root/scripts/throwaway-session.sh"
session_begin
start_backoffice "$bin"
start_display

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
