# Sourced by scripts/own-x-server and scripts/test-services.sh: a private virtual X server with a
# window manager on it. Real desktops always have one, and without it windows sit at 0,0, take
# focus at once and have no decorations, which hides faults of placement, focus and modal windows.
# Openbox: small, in Debian, and it honours the window-manager hints Qt sets.
#   start_x_server DIR   starts Xvfb and openbox (files in DIR), exports DISPLAY and sets
#                        X_SERVER_PIDS to their process ids, window manager first
# The screen is 1280x1024 unless TARNELLO_X_SCREEN says otherwise (WIDTHxHEIGHTxDEPTH).
# TARNELLO_X_NO_WM=1 leaves the window manager out, for a test that needs a bare server.

X_SERVER_PIDS=()

start_x_server() {
  local dir=$1 i
  local displayfile="$dir/display"
  Xvfb -displayfd 3 -screen 0 "${TARNELLO_X_SCREEN:-1280x1024x24}" -nolisten tcp \
    3>"$displayfile" >"$dir/xvfb.log" 2>&1 &
  X_SERVER_PIDS=($!)
  for i in $(seq 1 100); do
    [[ -s "$displayfile" ]] && break
    sleep 0.05
  done
  [[ -s "$displayfile" ]] || { echo "x server: Xvfb did not start (see $dir/xvfb.log)" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$displayfile")"
  [[ "${TARNELLO_X_NO_WM:-}" == 1 ]] && return 0

  # Openbox runs its --startup command once it manages the screen: only then may a test map
  # windows, or the first ones would come up unmanaged.
  local ready="$dir/wm-ready"
  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml --startup "touch $ready" \
    >"$dir/openbox.log" 2>&1 &
  X_SERVER_PIDS=($! "${X_SERVER_PIDS[@]}")
  for i in $(seq 1 200); do
    [[ -e "$ready" ]] && return 0
    kill -0 "${X_SERVER_PIDS[0]}" 2>/dev/null || break
    sleep 0.05
  done
  echo "x server: openbox did not start (see $dir/openbox.log)" >&2
  return 1
}

# Stops what start_x_server started, by process id.
stop_x_server() {
  local pid
  for pid in "${X_SERVER_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  X_SERVER_PIDS=()
}
