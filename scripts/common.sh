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

# keldra_configure_fuzz <build dir>: the libFuzzer targets, built with clang under AddressSanitizer +
# UndefinedBehaviorSanitizer (scripts/fuzz.sh and the test command share the folder). -O1 with line
# tables only, sources compiled in batches (unity build): quick to compile on a small machine, fast
# enough to fuzz, and stacks still name lines.
keldra_configure_fuzz() {
  keldra_configure "$1" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
    -DKELDRA_BUILD_TESTS=OFF -DKELDRA_BUILD_FUZZ=ON -DKELDRA_SANITIZE=address,undefined -DCMAKE_UNITY_BUILD=ON
}
