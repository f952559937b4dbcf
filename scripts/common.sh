# Sourced by the other scripts: paths and the compiler cache.
KELDRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export KELDRA_ROOT
# The cache lives outside the checkout; BASEDIR and NOHASHDIR let a clone in another folder hit it.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
export CCACHE_BASEDIR="$KELDRA_ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
KELDRA_JOBS="${KELDRA_JOBS:-$(nproc)}"

# keldra_configure <build dir> [cmake options...]
keldra_configure() {
  local dir="$1"; shift
  cmake -S "$KELDRA_ROOT" -B "$dir" -G Ninja \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
}

# keldra_build <build dir> [targets...]
keldra_build() {
  local dir="$1"; shift
  if [ $# -gt 0 ]; then cmake --build "$dir" -j "$KELDRA_JOBS" --target "$@"
  else cmake --build "$dir" -j "$KELDRA_JOBS"; fi
}
