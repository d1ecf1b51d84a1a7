# Sourced by the demo scripts: starts the development back office and a virtual display, adding their pids to
# the caller's `pids` array (the caller stops them by pid).

# start_backoffice <bin folder> <log file>: on a free loopback port, with the sample catalogue; exports
# TAVRIN_API_URL and TAVRIN_STORAGE_URL. The log's first line is the base address, the lines after it the rest.
start_backoffice() {
  "$1/tavrin-backoffice" --port 0 >"$2" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ "$(wc -l <"$2")" -ge 2 ] && break; sleep 0.1; done
  TAVRIN_API_URL="$(head -n 1 "$2")"
  case "$TAVRIN_API_URL" in
    http://127.0.0.1:*) ;;
    *) echo "The development back office did not start:" >&2; cat "$2" >&2; return 1 ;;
  esac
  export TAVRIN_API_URL
  export TAVRIN_STORAGE_URL="${TAVRIN_STORAGE_URL:-$TAVRIN_API_URL}"
}

# start_virtual_display <file>: Xvfb picks a free display itself and writes its number to the file once it
# accepts clients, so runs at the same time never race for one; exports DISPLAY.
start_virtual_display() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$1" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$1")"
}
