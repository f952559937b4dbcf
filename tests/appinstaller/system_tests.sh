#!/usr/bin/env bash
# The installer on this machine, as root and as an unprivileged user (nobody): runs the given
# appinstaller_system_tests binary inside a private mount namespace in which every mount is
# read-only except fresh, empty /opt, /tmp, /var/tmp and /dev/shm, so that those whole trees are all
# that anything may write, and the test compares them before and after each step. Nothing of the
# real system is touched. The checkout (sources and build) may lie anywhere, in those folders too:
# the namespace binds it back read-only at its own path for root's run, and below /tmp for nobody's,
# who may not be able to reach it where it lies (a home folder). The test's tree comparison leaves
# those mounts out. Without root there is no namespace: only the user's run, over the test's own
# folder, and the run counts as skipped.
#   tests/appinstaller/system_tests.sh build/asan/bin/appinstaller_system_tests
set -euo pipefail
# ctest reads this status as "skipped" (SKIP_RETURN_CODE), which fails the test command on CI: a
# run that could not happen here says why and never passes.
cannot_run=77
binary="$(realpath "$1")"
source_dir="$(realpath "${KELDRA_SOURCE_DIR:-$(dirname "${BASH_SOURCE[0]}")/../..}")"
build_dir="$(realpath "${KELDRA_BINARY_DIR:-$(dirname "$binary")/..}")"
case "$binary" in
  "$build_dir"/*) ;;
  *) echo "system_tests: $binary lies outside its build folder $build_dir" >&2; exit 1 ;;
esac
if [ "$(id -u)" -ne 0 ]; then
  "$binary" --gtest_brief=1
  echo "system_tests: the runs as root and as nobody need root (a private mount namespace): not run" >&2
  exit "$cannot_run"
fi
if ! unshare --mount --propagation private -- true 2>/dev/null; then
  echo "system_tests: this machine refuses a private mount namespace (unshare --mount): not run" >&2
  exit "$cannot_run"
fi
exec unshare --mount --propagation private -- bash -euo pipefail -c '
  binary=$1 source_dir=$2 build_dir=$3 cannot_run=$4
  umask 022
  # Held open across the fresh mounts, which may cover the checkout, and bound back from there.
  exec 3<"$source_dir" 4<"$build_dir"
  findmnt -rno TARGET | sort -r | while read -r target; do
    mount -o remount,bind,ro "$target" 2>/dev/null || true
  done
  mount -t tmpfs -o mode=0755 tmpfs /opt
  for folder in /tmp /var/tmp /dev/shm; do mount -t tmpfs -o mode=1777 tmpfs "$folder"; done
  # bind_back <descriptor> <folder>: the folder the descriptor holds, read-only at that path.
  bind_back() {
    mkdir -p -m 0755 "$2"
    mount --no-canonicalize --bind "/proc/self/fd/$1" "$2"
    mount -o remount,bind,ro "$2"
  }
  for held in "3 $source_dir" "4 $build_dir"; do
    folder=${held#* }
    case "$folder" in
      /opt/* | /tmp/* | /var/tmp/* | /dev/shm/*) bind_back "${held%% *}" "$folder" ;;
    esac
  done
  view=/tmp/.keldra-checkout
  bind_back 3 "$view/source"
  bind_back 4 "$view/build"
  exec 3<&- 4<&-
  for probe in /usr "$source_dir" "$build_dir"; do
    if touch "$probe/.keldra-write-probe" 2>/dev/null; then
      echo "system_tests: the namespace is not read-only outside its private folders ($probe)" >&2
      exit 1
    fi
  done
  export KELDRA_TREE_ROOTS=/opt:/tmp:/var/tmp:/dev/shm TMPDIR=/tmp KELDRA_INSTALLER_SANDBOX=1
  export KELDRA_SOURCE_DIR=$source_dir KELDRA_BINARY_DIR=$build_dir
  unset SUDO_UID SUDO_GID SUDO_USER PKEXEC_UID
  echo "== as root"
  "$binary" --gtest_brief=1
  echo "== as nobody"
  as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
  own_binary=$view/build/${binary#"$build_dir"/}
  if ! as_nobody test -x "$own_binary" -a -r "$view/source/tests/appinstaller/make_zip.py"; then
    echo "system_tests: nobody may not read the checkout'\''s own files (made under a private umask?): not run" >&2
    exit "$cannot_run"
  fi
  KELDRA_SOURCE_DIR=$view/source KELDRA_BINARY_DIR=$view/build as_nobody "$own_binary" --gtest_brief=1
' system_tests "$binary" "$source_dir" "$build_dir" "$cannot_run"
