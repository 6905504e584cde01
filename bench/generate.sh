#!/usr/bin/env bash
# Times a monthly remittance on a large municipality: builds the release
# preset, a demo installation at the given scale (default 20, i.e. ~20,000
# commitments a month) once, and runs `sicomgen generate` for January with
# every built file, printing the seconds each file took and the whole run.
#
#   bench/generate.sh [escala] [files]     e.g. bench/generate.sh 20 EMP,ANL,LQD
set -euo pipefail
cd "$(dirname "$0")/.."
escala="${1:-20}"
arquivos="${2:-}"
./scripts/deps.sh
./scripts/build.sh release >/dev/null
bin="$PWD/build/release/sicomgen"
dir="$PWD/build/bench-demo-$escala"
if [ ! -f "$dir/ARQ2015/KEPL2015.FDB" ]; then
  rm -rf "$dir"
  "$bin" demo --dir "$dir" --escala "$escala"
fi
rm -rf "$dir/saida"
mkdir -p "$dir/saida"
args=(generate --config "$dir" --tipo AM --municipio 1338 --entidade 1 --mes 01 --saida "$dir/saida" --manter-csv)
[ -n "$arquivos" ] && args+=(--arquivos "$arquivos")
start=$(date +%s.%N)
"$bin" "${args[@]}" | grep -E '\.CSV' || true
end=$(date +%s.%N)
awk -v a="$start" -v b="$end" -v e="$escala" 'BEGIN { printf "Total: %.2f s (escala %s)\n", b - a, e }'
