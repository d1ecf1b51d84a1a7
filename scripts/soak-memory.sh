#!/usr/bin/env bash
# Memory soak of the real kiosk: weeks of synchronizations compressed into minutes. The kiosk runs signed in on
# a virtual display (Xvfb) against the development back office on loopback; every second a customer scans a
# product (xdotool types its barcode and Enter), every few seconds the back office changes some prices and the
# kiosk synchronizes (TAVRIN_TEST_SYNC_INTERVAL). Its resident memory is sampled every 10 s.
#   soak-memory.sh [--minutes N] [--sync-seconds S] [--changes C] [--out DIR] [--bin DIR] [--kiosk-env K=V]...
#                  [--wrap "COMMAND"]   (the kiosk started under COMMAND, e.g. "heaptrack -o /tmp/kiosk")
# Defaults: 30 minutes, a synchronization every 3 s (each stands for a 120 s tick: 30 minutes are 600 ticks,
# 20 hours of a store's day), 10 price changes per synchronization, results in a new folder under /tmp.
# Writes DIR/rss.csv (seconds, synchronizations, resident memory in KiB: all, anonymous, file-backed) and prints
# a summary table. Runs niced; starts its
# own back office, display and kiosk in a throw-away home and stops them by pid. MALLOC_* variables and the
# --kiosk-env pairs reach the kiosk, so allocator settings can be compared.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
minutes=30 sync=3 changes=10 out="" bin="$root/build/bin"
kiosk_env=() wrap=""
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --sync-seconds) sync="$2"; shift 2 ;;
    --changes) changes="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --bin) bin="$2"; shift 2 ;;
    --kiosk-env) kiosk_env+=("$2"); shift 2 ;;
    --wrap) wrap="$2"; shift 2 ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
  esac
done
for tool in Xvfb xdotool curl python3; do
  command -v "$tool" >/dev/null || { echo "soak-memory: $tool is not installed" >&2; exit 1; }
done
[ -n "$out" ] || out="$(mktemp -d /tmp/tavrin-soak.XXXXXX)"
mkdir -p "$out"
renice -n 10 $$ >/dev/null
# shellcheck source=throwaway-session.sh
source "$here/throwaway-session.sh"
session_begin
start_backoffice "$bin"
base="$backoffice"
catalog="$(python3 - "$bin" "$root" <<'EOF'
import os, sys
bin_dir, root = sys.argv[1], sys.argv[2]
for path in (os.path.join(bin_dir, "backoffice", "catalog.json"),
             os.path.join(root, "tools", "backoffice", "sample", "catalog.json")):
    if os.path.exists(path):
        print(path)
        break
EOF
)"
# Company 1's products: "id barcode" per line.
python3 - "$catalog" >"$work/products" <<'EOF'
import json, sys
for p in json.load(open(sys.argv[1]))["products"]:
    if p.get("firmaid") == 1 and p.get("barkod"):
        print(p["id"], p["barkod"])
EOF
mapfile -t products <"$work/products"

printf 'demo1234\n' | "$bin/tavrinctl" signin --user demo --password - --firm 1 --branch 1 >"$work/signin.log" 2>&1 ||
  { cat "$work/signin.log" >&2; exit 1; }

start_display 1280x800x24

# shellcheck disable=SC2086 # the wrapper is a command line of its own
env TAVRIN_TEST_SYNC_INTERVAL="$sync" "${kiosk_env[@]}" $wrap "$bin/tavrin" >"$out/kiosk.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 150); do
  window="$(xdotool search --name "^Vexa Daror Oro Kiosk\$" 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "soak-memory: the kiosk window did not appear" >&2; cat "$out/kiosk.log" >&2; exit 1; }
kiosk="$(xdotool getwindowpid "$window")" # the kiosk itself, also under a wrapper
sleep 2
xdotool mousemove --window "$window" 640 40 # without a window manager keys go to the window under the pointer

# Resident memory in KiB: all of it, then the anonymous part (the heap: what the allocator holds) and the
# file-backed part (program, libraries and fonts mapped in).
rss() { awk '/^(VmRSS|RssAnon|RssFile):/ {printf "%s%s", sep, $2; sep=","} END {print ""}' "/proc/$kiosk/status"; }
syncs() { grep -c "Senkronizasyon tamamlandı (" "$out/kiosk.log" || true; }
echo "seconds,syncs,rss_kib,anon_kib,file_kib" >"$out/rss.csv"
echo "soak-memory: kiosk pid $kiosk, $minutes min, a synchronization every $sync s; samples in $out/rss.csv"
# The back office's price changes, every synchronization interval, from one process.
cat >"$work/changes.py" <<'PY'
import json, random, sys, time, urllib.request
base, interval, count = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
ids = [int(line.split()[0]) for line in open(sys.argv[4])]
while True:
    picked = random.sample(ids, min(count, len(ids)))
    body = {"products": [{"id": i, "sales_price": "%d,%02d" % (random.randint(1, 500), random.randint(0, 99))}
                         for i in picked]}
    try:
        urllib.request.urlopen(base + "/admin/products/upsert", json.dumps(body).encode(), timeout=10).read()
    except OSError:
        pass
    time.sleep(interval)
PY
python3 "$work/changes.py" "$base" "$sync" "$changes" "$work/products" >/dev/null 2>&1 &
pids+=($!)
start=$SECONDS
end=$((start + minutes * 60))
next_sample=0 scan=0
while [ $SECONDS -lt $end ]; do
  kill -0 "$kiosk" 2>/dev/null || { echo "soak-memory: the kiosk ended" >&2; tail -n 20 "$out/kiosk.log" >&2; exit 1; }
  now=$((SECONDS - start))
  if [ $now -ge $next_sample ]; then
    echo "$now,$(syncs),$(rss)" >>"$out/rss.csv"
    next_sample=$((next_sample + 10))
  fi
  barcode="${products[$((scan % ${#products[@]}))]#* }"
  scan=$((scan + 1))
  xdotool type --delay 5 "$barcode" && xdotool key Return
  sleep 0.85
done
echo "$((SECONDS - start)),$(syncs),$(rss)" >>"$out/rss.csv"
echo "soak-memory: $scan scans, $(syncs) synchronizations"
python3 "$here/soak-summary.py" "$out/rss.csv"
