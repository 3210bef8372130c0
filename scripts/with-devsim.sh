#!/usr/bin/env bash
# Runs a command beside device simulators of its own on Wine COM ports, and stops them when the
# command ends: with-devsim.sh COMn[:OPTION,...] ... [--] COMMAND [ARGUMENT...]
# Each COMn gets a simulator; the options after the colon, separated by commas, are the
# simulator's ("COM31:--answers,1" runs "devsim --answers 1").
# From the environment scripts/test-wine.sh gives its tests: DEVSIM (the Linux simulator) and
# COM_PORT_LINKS (the folder whose link COMn is mapped to).
set -euo pipefail
simulators=()
trap 'for simulator in "${simulators[@]}"; do kill "$simulator" 2>/dev/null; wait "$simulator" 2>/dev/null || true; done' EXIT
while [ $# -gt 0 ] && [[ $1 =~ ^COM[0-9]+(:.*)?$ ]]; do
  port=${1%%:*}
  options=()
  [[ $1 == *:* ]] && IFS=, read -r -a options <<<"${1#*:}"
  shift
  link=${COM_PORT_LINKS:?the folder of the COM port links (scripts/wine-env.sh)}/$port
  "${DEVSIM:?the simulator program}" --link "$link" "${options[@]}" </dev/null >/dev/null 2>&1 &
  simulators+=($!)
  for _ in $(seq 200); do [ -L "$link" ] && break; sleep 0.01; done
  [ -L "$link" ] || { echo "error: the simulator made no $link" >&2; exit 1; }
done
[ "${1:-}" = -- ] && shift
"$@"
