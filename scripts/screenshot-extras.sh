#!/usr/bin/env bash
# Renders the window's extras under a virtual X display into a folder (default: a fresh
# temporary one): the word table with change marks (also as docs/window-marks.png), the
# comparison dialog, "Frühere Stände" (also as docs/earlier-states.png), the port list with
# descriptions, and the commissioning sheet as PDF and as docs/sheet.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/screenshot
output=${1:-$(mktemp -d)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSETTINGSTOOL_BUILD_TESTS=OFF -DSETTINGSTOOL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target ExtrasSnapshot -j2 >/dev/null
mkdir -p "$output"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
timeout 60 xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$build/bin/ExtrasSnapshot" "$output"
pdftoppm -png -r 60 -singlefile "$output/sheet.pdf" docs/sheet
cp "$output/earlier-states.png" docs/earlier-states.png
cp "$output/window-marks.png" docs/window-marks.png
echo "Wrote $output, docs/sheet.png, docs/earlier-states.png and docs/window-marks.png"
