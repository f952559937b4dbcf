# Sourced by the scripts that drive a real Keldra window under Xvfb with the openbox window manager.
#   x11_enter_xvfb "$@"      re-runs the calling script on a display of its own (1920 x 1080); exits 77
#                            (skipped) only when Xvfb is missing. Call it first; then "shift" away "--inner".
#   x11_on_own_display SCREEN COMMAND...
#                            runs a command on a fresh Xvfb with the screen "WxHxD" and answers its status
#   x11_require_tools T...   fails when a tool is missing
#   x11_test_program NAME    sets $program to a test binary of the test command's build (build/asan)
#                            and exports the sanitizer options it runs under; fails when it is not built
#   x11_make_world NAME      a private world (home, settings, public folder, runtime) in $world, exported,
#                            English; removed with the window manager and Keldra ($keldra_pid) at exit
#   x11_start_openbox        starts the window manager and waits until it has taken the screen
#   fail / pass / eventually / eventually_within
#                            the verdict helpers; $failures counts the failures
#   shot / pixel / differing / differs_in / same_in / click / settled_shot / settled_back /
#   x11_wait_for_window / window_shot / window_gone
#                            screenshots into $shots (the caller sets it) and their probes; see each

# The server picks a free display number itself and writes it once it accepts connections
# (-displayfd): choosing a number first and starting the server after races with the other X11
# tests that ctest runs at the same time. -noreset: without it, a window manager started on a fresh
# server while other servers were starting failed to connect about once in fifty starts (a server
# resets when its last client leaves and refuses connections meanwhile); with it, never in 600.
x11_on_own_display() {
  local screen=$1; shift
  local dir server display="" status=0
  dir=$(mktemp -d "${TMPDIR:-/tmp}/keldra-xvfb-XXXXXX")
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  server=$!
  for _ in $(seq 300); do
    display=$(head -n1 "$dir/display" 2>/dev/null || true)
    [ -n "$display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$display" ]; then
    echo "FAIL: Xvfb gave no display"; cat "$dir/xvfb.log"
    kill "$server" 2>/dev/null || true
    rm -rf "$dir"
    return 1
  fi
  DISPLAY=":$display" "$@" || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$dir"
  return "$status"
}

x11_enter_xvfb() {
  if [ "${1:-}" != "--inner" ]; then
    if ! command -v Xvfb >/dev/null; then
      echo "SKIPPED: Xvfb is not installed (Debian package xvfb)"
      exit 77
    fi
    local status=0
    x11_on_own_display 1920x1080x24 "$0" --inner "$@" || status=$?
    exit "$status"
  fi
}

x11_test_program() {
  program="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/asan/bin/$1"
  [ -x "$program" ] || { echo "FAIL: $program is not built; scripts/test.sh builds it" >&2; exit 1; }
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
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
  # Keldra stores its settings while it shuts down: the world goes only once it has ended.
  [ -n "$keldra_pid" ] && wait "$keldra_pid" 2>/dev/null || true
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
  # No OpenGL: Xvfb has no graphics card, and Mesa's software driver, which Qt's GLX probe loads,
  # is unloaded at exit holding a block the leak check reports without a name. Nothing of ours
  # draws with OpenGL.
  export QT_XCB_GL_INTEGRATION=none
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Polls a command until it succeeds, for at most five seconds (eventually_within: the seconds
# given). ctest runs the X11 scripts beside everything else: give a window manager's or Keldra's
# answer the longer wait.
eventually_within() {
  local seconds=$1; shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
eventually() { eventually_within 5 "$@"; }

x11_start_openbox() {
  openbox --sm-disable >"$world/openbox.log" 2>&1 &
  wm_pid=$!
  eventually_within 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
    || { echo "FAIL: openbox did not start"; cat "$world/openbox.log"; exit 1; }
}

# The whole screen into $shots/NAME.png.
shot() { import -window root "$shots/$1.png"; }
# Colour "r,g,b" of the pixel X Y in the screenshot NAME.
pixel() { convert "$shots/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
# Number of pixels that differ between screenshots NAME1 and NAME2 inside the rectangle "WxH+X+Y".
differing() {
  { compare -metric AE -crop "$3" "$shots/$1.png" "$shots/$2.png" null: 2>&1 || true; } | awk '{print int($1)}'
}
# Whether the screenshots NAME1 and NAME2 differ in more than 100 pixels of the rectangle
# (differs_in), or in none (same_in): differs_in NAME1 NAME2 RECTANGLE.
differs_in() { [ "$(differing "$1" "$2" "$3")" -gt 100 ]; }
same_in() { [ "$(differing "$1" "$2" "$3")" -eq 0 ]; }
# A left click at X Y; the caller waits for what it brings (settled_shot, window_shot).
click() { xdotool mousemove --sync "$1" "$2" click 1; }
# settled_shot NAME RECTANGLE [CHECK...]: shoots NAME until the rectangle has stopped changing (two
# shots 0.3 s apart alike) and the check given, if any, holds; ctest runs the X11 scripts beside
# everything else, so no fixed wait is long enough. Gives up after 30 s and lets the checks that
# follow report what is missing.
settled_shot() {
  local name=$1 region=$2; shift 2
  shot "$name"
  for _ in $(seq 100); do
    sleep 0.3
    cp "$shots/$name.png" "$world/previous.png"
    shot "$name"
    local changed
    changed=$({ compare -metric AE -crop "$region" "$world/previous.png" "$shots/$name.png" null: 2>&1 || true; } \
      | awk '{print int($1)}')
    [ "$changed" -eq 0 ] && { [ $# -eq 0 ] || "$@"; } && return 0
  done
  echo "the screen did not settle for $name"
}
# settled_back NAME RECTANGLE: waits until the rectangle of the screen looks as in the screenshot
# NAME again (a popup has closed); the shots it takes are named "scratch".
settled_back() { settled_shot scratch "$2" same_in "$1" scratch "$2"; }
# The id of the visible window whose title matches the pattern, once it is there (at most 60 s);
# empty when it never comes. Polled: a search fails whenever a window (a popup) vanishes under it.
x11_wait_for_window() {
  local id=""
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.2
  done
  echo "$id"
}
# window_shot NAME TITLE: shoots NAME once the window whose title matches TITLE exactly is shown and
# its rectangle has stopped changing; a failure when it never comes.
window_shot() {
  local id
  id=$(x11_wait_for_window "^$2\$")
  if [ -z "$id" ]; then fail "no window \"$2\""; shot "$1"; return; fi
  settled_shot "$1" "$(x11_window_rectangle "$id")"
}
# The rectangle "WxH+X+Y" of the window with the id given, on the screen.
x11_window_rectangle() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'
}
x11_no_window() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# window_gone TITLE: waits until no window of that title is shown (at most 30 s; else a failure).
window_gone() { eventually_within 30 x11_no_window "$1" || fail "the window \"$1\" did not close"; }
