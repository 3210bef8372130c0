#!/usr/bin/env bash
# Builds the program and starts it. Installs what a fresh Debian 12 machine lacks.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
program=build/default/bin/SettingsTool
if [ ! -x "$program" ]; then
  echo "Everything built; the window is not there yet, so there is nothing to start."
  exit 0
fi
exec "$program" "$@"
