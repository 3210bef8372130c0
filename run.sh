#!/usr/bin/env bash
# Builds the program and starts its window. Installs what a fresh Debian 12 machine lacks.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Checked before the build so a machine without a display learns it at once.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset); run it under a virtual one: xvfb-run -a ./run.sh" >&2
  exit 1
fi
cmake --preset default >/dev/null
cmake --build --preset default --target SettingsTool
exec build/default/bin/SettingsTool "$@"
