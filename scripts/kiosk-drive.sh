#!/usr/bin/env bash
# Drives a running kiosk on the X display $DISPLAY the way its users do, with xdotool: the operator types the user
# name and password on a hardware keyboard and presses Enter; with "choose" the next company is picked in the
# company and branch dialog and "Tamamla ve Başlat" pressed; after the first setup a customer "scans" a barcode (a
# keyboard-wedge scanner types it and ends with Enter). Writes PNG screenshots of the window on the way.
#   kiosk-drive.sh <user> <password> <barcode> <screenshot dir> [choose]
# With the user "-" the kiosk is signed in already (by tavrinctl): only the scan and its screenshot.
set -euo pipefail
user="$1" password="$2" barcode="$3" shots="$4" choose="${5:-}"
title="Vexa Daror Oro Kiosk"
mkdir -p "$shots"

window=""
for _ in $(seq 150); do
  window="$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
if [ -z "$window" ]; then echo "[kiosk-drive] The kiosk window did not appear." >&2; exit 1; fi

here="$(cd "$(dirname "$0")" && pwd)"
shot() {
  local path="$shots/$1"
  xwd -id "$window" -silent >"$path.xwd"
  python3 "$here/xwd2png.py" "$path.xwd" "$path" && rm -f "$path.xwd"
  echo "Screenshot: $path"
}
keys() { xdotool "$@"; }

sleep 2 # first frame and the window preparation
if [ "$user" = "-" ]; then
  xdotool mousemove --window "$window" 640 40 # keys go to the window under the pointer
  keys type --delay 20 "$barcode"
  keys key Return
  sleep 2
  shot kiosk-product.png
  exit 0
fi
shot kiosk-signin.png
# Without a window manager the keys go to the window under the pointer: touch the user-name field.
xdotool mousemove --window "$window" 640 409 click 1
keys type --delay 40 "$user"
keys key Tab
keys type --delay 40 "$password"
keys key Return
if [ "$choose" = "choose" ]; then
  sleep 3
  shot kiosk-choice.png
  # The company list has the focus first: the next company, then on to "Tamamla ve Başlat".
  keys key Down
  keys key Tab Tab Tab
  keys key space
fi
sleep 8 # the first setup downloads the catalogue
keys type --delay 20 "$barcode"
keys key Return
sleep 2
shot kiosk-product.png
