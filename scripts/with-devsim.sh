#!/usr/bin/env bash
# Runs a command beside a device simulator of its own on a Wine COM port, and stops the
# simulator when the command ends: with-devsim.sh COMn COMMAND [ARGUMENT...]
# From the environment scripts/test-wine.sh gives its tests: DEVSIM (the Linux simulator) and
# COM_PORT_LINKS (the folder whose link COMn is mapped to).
set -euo pipefail
port=$1
shift
link=${COM_PORT_LINKS:?the folder of the COM port links (scripts/wine-env.sh)}/$port
"${DEVSIM:?the simulator program}" --link "$link" </dev/null >/dev/null 2>&1 &
simulator=$!
trap 'kill "$simulator" 2>/dev/null; wait "$simulator" 2>/dev/null || true' EXIT
for _ in $(seq 200); do [ -L "$link" ] && break; sleep 0.01; done
[ -L "$link" ] || { echo "error: the simulator made no $link" >&2; exit 1; }
"$@"
