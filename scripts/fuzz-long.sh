#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for a longer time each, e.g. overnight:
#   scripts/fuzz-long.sh DURATION [TARGET...]     DURATION: seconds, or with m or h (30m, 2h)
set -euo pipefail
cd "$(dirname "$0")/.."
duration="${1:?usage: scripts/fuzz-long.sh DURATION [TARGET...]  (DURATION: 600, 30m, 2h)}"
shift
case "$duration" in
  *h) seconds=$(( ${duration%h} * 3600 )) ;;
  *m) seconds=$(( ${duration%m} * 60 )) ;;
  *) seconds=$(( duration )) ;;
esac
exec scripts/test-fuzz.sh "$seconds" "$@"
