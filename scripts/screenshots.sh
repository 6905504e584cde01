#!/usr/bin/env bash
# Screenshots of every screen (the generation screen, the registries shown as
# the child window, the modal registries) at 125 % scaling on a 1366x768
# display, taken offscreen by the layout test and copied into screenshots/
# as escala125_<screen>.png.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
cmake --build --preset "$preset" --target test_gui_principal
build="$PWD/build/$preset"
export QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1.25
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export SICOM_BUILD_DIR="$build" SICOM_TEST_TMP="$build/test-tmp"
rm -f "$build"/screenshots/escala125_*.png
"$build/tests/test_gui_principal" --gtest_filter='JanelaPrincipal.EveryScreenFitsAtLargeScalingAndOnSmallScreens'
cp "$build"/screenshots/escala125_*.png screenshots/
ls screenshots/escala125_*.png
