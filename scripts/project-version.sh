#!/usr/bin/env bash
# Prints the version that project() in CMakeLists.txt gave a configured build:
#   scripts/project-version.sh BUILD_FOLDER
set -euo pipefail
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt" 2>/dev/null || true)
[ -n "$version" ] || { echo "error: $1 is no configured build" >&2; exit 1; }
echo "$version"
