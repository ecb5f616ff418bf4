# Sourced by scripts/test and .ci/run: starts the services the tests talk to, each private to
# this run, and stops them again by process id. Nothing here touches the user's own session.
#   start_test_services   starts an X server with a window manager (openbox), exports DISPLAY, DBUS_SYSTEM_BUS_ADDRESS, DBUS_SESSION_BUS_ADDRESS,
#                         XDG_RUNTIME_DIR and PULSE_SERVER for the tests
#   stop_test_services    stops everything start_test_services started

# shellcheck source=scripts/x-server.sh
source "$(dirname "${BASH_SOURCE[0]}")/x-server.sh"

TARNELLO_SERVICE_PIDS=()
TARNELLO_SERVICE_DIR=""

_service_fail() {
  echo "test services: $*" >&2
  stop_test_services
  return 1
}

start_test_services() {
  TARNELLO_SERVICE_DIR=$(mktemp -d /tmp/tarnello-services.XXXXXX)
  chmod 700 "$TARNELLO_SERVICE_DIR"

  # Xvfb with a window manager: Qt Quick effects draw nothing offscreen, so screens are drawn on
  # a virtual X server, managed as on a real desktop.
  start_x_server "$TARNELLO_SERVICE_DIR" || { _service_fail "no X server"; return 1; }
  TARNELLO_SERVICE_PIDS+=("${X_SERVER_PIDS[@]}")

  # Two private buses: one stands in for the system bus (BlueZ, logind, UDisks2 mocks), one
  # for the session bus (desktop portal), so tests never reach the machine's real services.
  local bus out
  for bus in system session; do
    out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) \
      || { _service_fail "dbus-daemon ($bus) did not start"; return 1; }
    local address pid
    address=$(printf '%s\n' "$out" | sed -n 1p)
    pid=$(printf '%s\n' "$out" | sed -n 2p)
    TARNELLO_SERVICE_PIDS+=("$pid")
    if [[ $bus == system ]]; then export DBUS_SYSTEM_BUS_ADDRESS="$address"; else export DBUS_SESSION_BUS_ADDRESS="$address"; fi
  done

  # PulseAudio with a null sink, in a runtime dir of its own.
  export XDG_RUNTIME_DIR="$TARNELLO_SERVICE_DIR/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit \
    --load="module-null-sink sink_name=test" --load=module-native-protocol-unix \
    >"$TARNELLO_SERVICE_DIR/pulse.log" 2>&1 || { _service_fail "PulseAudio did not start (see $TARNELLO_SERVICE_DIR/pulse.log)"; return 1; }
  local pidfile="$XDG_RUNTIME_DIR/pulse/pid"
  for i in $(seq 1 50); do
    [[ -s "$pidfile" ]] && break
    sleep 0.1
  done
  [[ -s "$pidfile" ]] && TARNELLO_SERVICE_PIDS+=("$(cat "$pidfile")")
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  export TARNELLO_TEST_SERVICES=1
}

stop_test_services() {
  local pid
  for pid in "${TARNELLO_SERVICE_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${TARNELLO_SERVICE_PIDS[@]}"; do
    for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  TARNELLO_SERVICE_PIDS=()
  [[ -n "$TARNELLO_SERVICE_DIR" ]] && rm -rf "$TARNELLO_SERVICE_DIR"
  TARNELLO_SERVICE_DIR=""
}
