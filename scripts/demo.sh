#!/usr/bin/env bash
# Installs what is missing, builds the release preset, creates the demo installation
# in ./demo and shows what the tool does with it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh release
bin=build/release/sicomgen
dir="${DEMO_DIR:-$PWD/demo}"
"$bin" demo --dir "$dir"
"$bin" info --config "$dir"
