#!/usr/bin/env bash
# The installer on this machine, as root and as an unprivileged user (nobody): runs the given
# appinstaller_system_tests binary inside a private mount namespace in which every mount is
# read-only except fresh, empty /opt, /tmp, /var/tmp and /dev/shm, so that those whole trees are all
# that anything may write, and the test compares them before and after each step. Nothing of the
# real system is touched. Without root there is no namespace: only the user's run, over the test's
# own folder.
#   tests/appinstaller/system_tests.sh build/asan/bin/appinstaller_system_tests
set -euo pipefail
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
if [ "$(id -u)" -ne 0 ]; then
  exec "$binary" --gtest_brief=1
fi
# The namespace covers those folders: a checkout inside one of them would vanish under it.
case "$binary" in
  /opt/* | /tmp/* | /var/tmp/* | /dev/shm/*)
    echo "system_tests: $binary lies in a folder the test empties (/opt, /tmp, /var/tmp, /dev/shm):" \
      "run it from a checkout elsewhere" >&2
    exit 1
    ;;
esac
exec unshare --mount --propagation private -- bash -euo pipefail -c '
  binary=$1
  findmnt -rno TARGET | sort -r | while read -r target; do
    mount -o remount,bind,ro "$target" 2>/dev/null || true
  done
  mount -t tmpfs -o mode=0755 tmpfs /opt
  for folder in /tmp /var/tmp /dev/shm; do mount -t tmpfs -o mode=1777 tmpfs "$folder"; done
  if touch /usr/.keldra-write-probe 2>/dev/null; then
    echo "system_tests: the namespace is not read-only outside its private folders" >&2
    exit 1
  fi
  export KELDRA_TREE_ROOTS=/opt:/tmp:/var/tmp:/dev/shm TMPDIR=/tmp KELDRA_INSTALLER_SANDBOX=1
  unset SUDO_UID SUDO_GID SUDO_USER PKEXEC_UID
  echo "== as root"
  "$binary" --gtest_brief=1
  echo "== as nobody"
  setpriv --reuid=65534 --regid=65534 --clear-groups -- "$binary" --gtest_brief=1
' system_tests "$binary"
