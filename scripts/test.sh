#!/usr/bin/env bash
# Installs what is missing, builds the debug preset (with sanitizers) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh debug
export QT_QPA_PLATFORM=offscreen
# Leak reports from the Firebird client library's own caches are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
ctest --preset debug -j "$(nproc)" "$@"
