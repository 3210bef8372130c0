#!/usr/bin/env bash
# The start of a minimal Win32 window under Wine, with the null graphics driver and on a
# virtual X display: the median of RUNS starts (default 10), as the whole process Wine starts
# (wall) and from entry to the end of the first paint (in the program). Usage: run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-10}
cmake --preset mingw-tests >/dev/null
cmake --build --preset mingw-tests --target MinimalWindowStart >/dev/null
program=$PWD/build/mingw-tests/bin/MinimalWindowStart.exe

source scripts/wine-env.sh
wine_env_init "$PWD/build/mingw-tests/bench-win32"
trap wine_env_cleanup EXIT
start_wineserver
wine_prepare_windows

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
  local walls=() paints=() i begin end line
  wine "$program" >/dev/null # warm: the first start after a driver change loads more
  for i in $(seq "$runs"); do
    begin=$(date +%s%N)
    line=$(wine "$program")
    end=$(date +%s%N)
    walls+=($(((end - begin) / 1000)))
    paints+=("$(echo "$line" | sed -n 's/^first paint \([0-9]*\) us.*/\1/p')")
  done
  printf '%-12s wall %8d us   first paint %8d us   (median of %d)\n' "$1" \
    "$(printf '%s\n' "${walls[@]}" | median)" "$(printf '%s\n' "${paints[@]}" | median)" "$runs"
}

wine_use_null_graphics
measure "null driver"
wine_use_xvfb
measure "Xvfb"
