#!/usr/bin/env bash
# The benchmark of a remittance on a large municipality: builds the bench
# preset, a demo installation at the given scale (default 20, i.e. ~20,000
# commitments a month) once, and runs sicomgen-bench on it. The months before
# the measured one are generated first, untimed, into the run's folder, so
# that the measured run finds the earlier archives (and stored trial-balance
# closings) a user's folder holds. It prints, per built file and in total, the
# generation seconds against the bare fetch of the same statements, their
# ratio, the rows and the peak memory; then the processor time after the last
# file (archive, check, log), the whole run's line
# "run: generate=<s> raw=<s> ratio=<r> rss_mib=<m> ..." (peak memory with the
# check) and last "total: generate=<s> raw=<s> ratio=<r> rss_mib=<m>" (the
# files alone).
#
#   bench/generate.sh [escala] [sicomgen-bench options]
#   bench/generate.sh 20                                   # the monthly files of February
#   bench/generate.sh 20 --mes 03 --arquivos EMP,LQD,OPS
#   bench/generate.sh 40 --tipo AM --mes 01 --vezes 3
#   bench/generate.sh 20 --tipo BALANCETE --mes 12        # December, after January to November
set -euo pipefail
cd "$(dirname "$0")/.."
escala="${1:-20}"
shift || true
./scripts/deps.sh
export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}"
./scripts/build.sh bench >/dev/null
bin="$PWD/build/bench"
dir="$PWD/build/bench-demo-$escala"
if [ ! -f "$dir/ARQ2015/KEPL2015.FDB" ]; then
  rm -rf "$dir"
  "$bin/sicomgen" demo --dir "$dir" --escala "$escala"
fi
args=(--config "$dir" --tipo AM --mes 02)
echo "escala $escala: sicomgen-bench ${args[*]} $*"
exec "$bin/bench/sicomgen-bench" "${args[@]}" "$@"
