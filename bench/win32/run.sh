#!/usr/bin/env bash
# The start of the window (WindowStart: SettingsTool.exe's set-up to "Bereit." painted) beside
# a minimal Win32 window under Wine, with the null graphics driver and on a virtual X display,
# taken in turns in one run: the median of RUNS starts each (default 10), as the whole process
# Wine starts (wall) and from entry to the end of the first paint (in the program), and the
# window's figures as a ratio of the minimal window's (of the medians, and the median of each
# round's own ratio). Usage: run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-10}
cmake --preset mingw-tests >/dev/null
cmake --build --preset mingw-tests --target MinimalWindowStart WindowStart >/dev/null
baseline=$PWD/build/mingw-tests/bin/MinimalWindowStart.exe
# The window's start in a folder of its own: no INI files beside it, the defaults hold.
window_folder=$PWD/build/mingw-tests/bench-win32/window
mkdir -p "$window_folder"
cp "$PWD/build/mingw-tests/bin/WindowStart.exe" "$window_folder/"
window=$window_folder/WindowStart.exe

source scripts/wine-env.sh
wine_env_init "$PWD/build/mingw-tests/bench-win32"
trap wine_env_cleanup EXIT
start_wineserver
wine_prepare_windows

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One start of in_program: "WALL PAINT" in microseconds.
start_once() {
  local begin end line
  begin=$(date +%s%N)
  line=$(wine "$1")
  end=$(date +%s%N)
  echo "$(((end - begin) / 1000)) $(echo "$line" | sed -n 's/^first paint \([0-9]*\) us.*/\1/p')"
}

measure() {
  local i sample base_walls=() base_paints=() walls=() paints=()
  wine "$baseline" >/dev/null # warm: the first start after a driver change loads more
  wine "$window" >/dev/null
  for i in $(seq "$runs"); do
    read -ra sample <<<"$(start_once "$baseline")"
    base_walls+=("${sample[0]}") base_paints+=("${sample[1]}")
    read -ra sample <<<"$(start_once "$window")"
    walls+=("${sample[0]}") paints+=("${sample[1]}")
  done
  local base_wall base_paint wall paint
  base_wall=$(printf '%s\n' "${base_walls[@]}" | median) base_paint=$(printf '%s\n' "${base_paints[@]}" | median)
  wall=$(printf '%s\n' "${walls[@]}" | median) paint=$(printf '%s\n' "${paints[@]}" | median)
  printf '%-12s minimal window: wall %8d us   first paint %8d us   (median of %d)\n' "$1" "$base_wall" "$base_paint" "$runs"
  printf '%-12s SettingsTool:   wall %8d us   "Bereit." painted %8d us   ratio wall %.2f, paint %.2f\n' "$1" "$wall" \
    "$paint" "$(echo "$wall / $base_wall" | bc -l)" "$(echo "$paint / $base_paint" | bc -l)"
  # On a shared machine the speed drifts within a run: each start beside the baseline's start
  # just before it tells more than the two medians.
  printf '%-12s median of the rounds'"'"' own ratios:                              wall %.2f, paint %.2f\n' "$1" \
    "$(round_ratios base_walls walls)" "$(round_ratios base_paints paints)"
}

# The median of the ratios second[i] / first[i] of two arrays named by $1 and $2.
round_ratios() {
  local -n first=$1 second=$2
  local i
  for i in "${!first[@]}"; do echo "${second[$i]} ${first[$i]}"; done |
    awk '{ printf "%.6f\n", $1 / $2 }' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

wine_use_null_graphics
measure "null driver"
wine_use_xvfb
measure "Xvfb"
