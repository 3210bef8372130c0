#!/usr/bin/env bash
# Renders the main window as it opens (default limits, no device) into docs/window.png, in
# English into docs/window-en.png, and at 150 and 200 % (fonts at 144 and 192 dpi, which the
# window scales its design by) into docs/window-150.png and docs/window-200.png.
# Uses a virtual X display when xvfb-run is there, else Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/screenshot
output=${1:-docs/window.png}
output_en=${output%.png}-en.png
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSETTINGSTOOL_BUILD_TESTS=OFF -DSETTINGSTOOL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target WindowSnapshot -j2 >/dev/null
mkdir -p "$(dirname "$output")"
# A settings.ini beside the program would change the picture; the snapshot shows the defaults.
rm -f "$build/bin/settings.ini" "$build/bin/SettingsTool.ini"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime" "$build/bin/SettingsTool.ini"' EXIT
export XDG_RUNTIME_DIR=$runtime
snapshot() { # OUTPUT [DPI]
  export QT_FONT_DPI=${2:-96}
  if command -v xvfb-run >/dev/null 2>&1 && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    timeout 60 xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$build/bin/WindowSnapshot" "$1"
  else
    QT_QPA_PLATFORM=offscreen timeout 60 "$build/bin/WindowSnapshot" "$1" 2>/dev/null
  fi
  echo "Wrote $1"
}
snapshot "$output"
snapshot "${output%.png}-150.png" 144
snapshot "${output%.png}-200.png" 192
# The language the user chose is kept beside the program.
printf '[window]\nlanguage=en\n' >"$build/bin/SettingsTool.ini"
snapshot "$output_en"
