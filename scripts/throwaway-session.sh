# Sourced by the scripts and tests that run the real kiosk: a throw-away home, the development back office on
# loopback and a virtual display, each started here and stopped by pid when the script ends.
#   source throwaway-session.sh; session_begin; start_backoffice <bin dir>; start_display [WxHxD]
# session_begin sets `work` (the throw-away folder, removed at the end), HOME and XDG_RUNTIME_DIR in it, and
# `pids` (add every process you start). A function `session_end_hook`, when defined, runs first at the end.

session_begin() {
  work="$(mktemp -d)"
  pids=()
  trap session_end EXIT
  export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME TAVRIN_CONFIG
}

session_end() {
  if declare -F session_end_hook >/dev/null; then session_end_hook; fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# Sets `backoffice` to its base address and points the kiosk and tavrinctl at it.
start_backoffice() {
  "$1/tavrin-backoffice" --port 0 >"$work/backoffice.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/backoffice.log" ] && break; sleep 0.1; done
  backoffice="$(head -n 1 "$work/backoffice.log")"
  export TAVRIN_API_URL="$backoffice" TAVRIN_STORAGE_URL="$backoffice"
}

# Xvfb picks a free display itself and writes its number once it accepts clients, so runs at the same time never
# race for one. Sets DISPLAY.
start_display() {
  Xvfb -displayfd 3 -screen 0 "${1:-1920x1080x24}" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$work/display")"
}
