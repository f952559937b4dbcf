# Sourced by the scripts that drive a real Keldra window under Xvfb with the openbox window manager.
#   x11_enter_xvfb "$@"      re-runs the calling script inside xvfb-run (1920 x 1080); exits 77 (skipped)
#                            only when xvfb-run is missing. Call it first; then "shift" away "--inner".
#   x11_require_tools T...   fails when a tool is missing
#   x11_make_world NAME      a private world (home, settings, public folder, runtime) in $world, exported,
#                            English; removed with the window manager and Keldra ($keldra_pid) at exit
#   x11_start_openbox        starts the window manager and waits until it has taken the screen
#   fail / pass / eventually the verdict helpers; $failures counts the failures

x11_enter_xvfb() {
  if [ "${1:-}" != "--inner" ]; then
    if ! command -v xvfb-run >/dev/null; then
      echo "SKIPPED: xvfb-run is not installed (Debian package xvfb)"
      exit 77
    fi
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --inner "$@"
  fi
}

x11_require_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
  done
}

wm_pid=""
keldra_pid=""
world=""
x11_cleanup() {
  [ -n "$keldra_pid" ] && kill "$keldra_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$world" ] && rm -rf "$world"
}

x11_make_world() {
  world=$(mktemp -d "${TMPDIR:-/tmp}/keldra-$1-XXXXXX")
  trap x11_cleanup EXIT
  mkdir -p "$world/home" "$world/config/Brenholt" "$world/users" "$world/runtime"
  chmod 700 "$world/runtime"
  export HOME=$world/home XDG_CONFIG_HOME=$world/config XDG_RUNTIME_DIR=$world/runtime
  # English, which has translations: a language without them would first show a message.
  unset LC_ALL LANGUAGE
  export KELDRA_USERS_ROOT=$world/users QT_QPA_PLATFORM=xcb LANG=en_US.UTF-8 LC_CTYPE=C.UTF-8 TZ=UTC
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Polls a command until it succeeds, for at most five seconds.
eventually() {
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

x11_start_openbox() {
  openbox --sm-disable >"$world/openbox.log" 2>&1 &
  wm_pid=$!
  eventually sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
    || { echo "FAIL: openbox did not start"; cat "$world/openbox.log"; exit 1; }
}
