#!/usr/bin/env bash
# The kiosk session of the systemd unit comes back after a crash. Without systemd as the init process, a small
# supervisor does what the unit tells systemd: it runs the unit's ExecStart (cage with the kiosk, the kiosk
# taken from this build) with its Environment, on a headless output, and starts it again RestartSec after it
# ended, as Restart=always says. The kiosk, signed in to a back office on loopback, is killed with SIGKILL;
# it must be running again, showing the kiosk screen, within 5 s.
#   kiosk_restart_test.sh <build dir> <unit file>
# Starts its own back office and session in a throw-away home and stops them by pid. cage refuses to run as
# root: as root, the session runs as the user nobody.
set -euo pipefail
build="$1" unit="$2"
bin="$build/bin"
plugins="$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)"
command -v cage >/dev/null || { echo "skipped: cage is not installed"; exit 0; }
command -v Xwayland >/dev/null || { echo "skipped: Xwayland (needed by cage) is not installed"; exit 0; }
ls "$plugins"/platforms/libqwayland* >/dev/null 2>&1 || { echo "skipped: qt6-wayland is not installed"; exit 0; }

value() { sed -n "s/^$1=//p" "$unit" | tail -n 1; }
restart="$(value Restart)" restart_sec="$(value RestartSec)" exec_start="$(value ExecStart)"
[ "$restart" = "always" ] || { echo "FAIL: the unit says Restart=$restart, not always"; exit 1; }
[[ "$restart_sec" =~ ^[0-9]+$ ]] && [ "$restart_sec" -le 4 ] ||
  { echo "FAIL: RestartSec=$restart_sec leaves no time to start within 5 s"; exit 1; }
command_line="${exec_start//\/usr\/bin\/tavrin/$bin/tavrin}"
echo "unit: Restart=$restart RestartSec=$restart_sec ExecStart=$exec_start"

# shellcheck source=../../scripts/throwaway-session.sh
source "$(dirname "$0")/../../scripts/throwaway-session.sh"
session_end_hook() { # the supervisor first, so it starts nothing more, then the session it runs
  touch "$work/stop"
  local cage
  cage="$(cat "$work/cage.pid" 2>/dev/null)" && kill "$cage" 2>/dev/null || true
}
session_begin
chmod 755 "$work"
unset DISPLAY WAYLAND_DISPLAY
start_backoffice "$bin"
printf 'demo1234\n' | "$bin/tavrinctl" signin --user demo --password - --firm 1 --branch 1 >/dev/null 2>&1

as_user=()
if [ "$(id -u)" = 0 ]; then
  chown -R nobody:nogroup "$HOME" "$XDG_RUNTIME_DIR"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# The unit's Environment lines, then what a headless output needs instead of a display and input devices.
mapfile -t unit_env < <(sed -n 's/^Environment=//p' "$unit" | tr ' ' '\n')
session_env=("${unit_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman)

# The supervisor: Restart=always, RestartSec as the unit says.
(
  while [ ! -e "$work/stop" ]; do
    date +%s.%N >>"$work/starts"
    # shellcheck disable=SC2086 # the unit's command line, split as systemd splits it
    env "${session_env[@]}" "${as_user[@]}" $command_line >>"$work/session.log" 2>&1 &
    echo $! >"$work/cage.pid"
    wait "$(cat "$work/cage.pid")" || true
    [ -e "$work/stop" ] || sleep "$restart_sec"
  done
) &
pids+=($!)

screens() { # how many times the kiosk screen was shown so far
  local count
  count="$(grep -c "\[AuthGate\] Ekran: kiosk" "$work/session.log" 2>/dev/null)" || true
  echo "${count:-0}"
}
kiosk_pid() { # the kiosk: the child of the running cage
  local cage
  cage="$(cat "$work/cage.pid" 2>/dev/null)" || return 0
  for status in /proc/[0-9]*/status; do
    if grep -q "^PPid:[[:space:]]*$cage\$" "$status" 2>/dev/null && grep -q "^Name:[[:space:]]*tavrin\$" "$status"; then
      basename "$(dirname "$status")"
      return 0
    fi
  done
}
for _ in $(seq 300); do [ "$(screens)" -ge 1 ] && break; sleep 0.1; done
[ "$(screens)" -ge 1 ] || { echo "FAIL: the kiosk did not start in the session"; cat "$work/session.log"; exit 1; }
first="$(kiosk_pid)"
[ -n "$first" ] || { echo "FAIL: no kiosk process under cage"; exit 1; }

killed_at="$(date +%s.%N)"
kill -9 "$first"
back=""
for _ in $(seq 100); do
  if [ "$(screens)" -ge 2 ]; then back="$(date +%s.%N)"; break; fi
  sleep 0.05
done
[ -n "$back" ] || { echo "FAIL: the kiosk was not back 5 s after kill -9"; tail -n 20 "$work/session.log"; exit 1; }
second="$(kiosk_pid)"
restarted_at="$(tail -n 1 "$work/starts")"
python3 - "$killed_at" "$restarted_at" "$back" "$first" "$second" <<'EOF'
import sys
killed, started, shown = map(float, sys.argv[1:4])
print(f"kill -9 of kiosk pid {sys.argv[4]}: session started again after {started - killed:.2f} s, "
      f"kiosk screen (pid {sys.argv[5]}) shown after {shown - killed:.2f} s")
sys.exit(0 if shown - killed <= 5.0 and sys.argv[4] != sys.argv[5] else 1)
EOF
