#!/usr/bin/env bash
# Installs what is missing, builds the release preset, creates the demo
# installation in ./demo (anew) and generates from it the monthly remittances
# of January to March, the planning instruments and February's programme
# inclusion.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh release
bin="$PWD/build/release/sicomgen"
dir="${DEMO_DIR:-$PWD/demo}"
rm -rf "$dir"
"$bin" demo --dir "$dir"
"$bin" info --config "$dir"
mkdir -p "$dir/remessas"
for mes in 01 02 03; do
  echo
  echo "== Acompanhamento mensal, mês $mes"
  rc=0
  "$bin" generate --config "$dir" --tipo AM --municipio 1338 --entidade 1 --mes "$mes" --saida "$dir/remessas" || rc=$?
  # 1 means the files were generated with validation errors, which the demo data holds on purpose.
  [ "$rc" -le 1 ] || exit "$rc"
done
echo
echo "== Instrumentos de planejamento"
rc=0
"$bin" generate --config "$dir" --tipo IP --municipio 1338 --entidade 1 --lrf 1 --saida "$dir/remessas" || rc=$?
[ "$rc" -le 1 ] || exit "$rc"
echo
echo "== Inclusão de programas, mês 02"
rc=0
"$bin" generate --config "$dir" --tipo AIP --municipio 1338 --entidade 1 --mes 02 --saida "$dir/remessas" || rc=$?
[ "$rc" -le 1 ] || exit "$rc"
echo
ls -l "$dir/remessas/ACOMP_MENS/" "$dir/remessas/INSTR_PLAN/" "$dir/remessas/INCL_PROG/"
