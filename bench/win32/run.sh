#!/usr/bin/env bash
# The start of the window (WindowStart: SettingsTool.exe's set-up to "Bereit." painted) under
# Wine beside two baselines, with the null graphics driver and on a virtual X display, taken in
# turns in one run: a minimal Win32 window (MinimalWindowStart) and the window's floor
# (WindowFloor: the same native controls at the same places with the same fonts, shown and
# painted, no behaviour). The median of RUNS starts each (default 10), as the whole process Wine
# starts (wall) and from entry to the end of the first paint (in the program), and the window's
# figures as a ratio of each baseline's (of the medians, and the median of each round's own
# ratio). Usage: run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-10}
cmake --preset mingw-tests >/dev/null
cmake --build --preset mingw-tests --target MinimalWindowStart WindowFloor WindowStart >/dev/null
baseline=$PWD/build/mingw-tests/bin/MinimalWindowStart.exe
floor=$PWD/build/mingw-tests/bin/WindowFloor.exe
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
  local i sample base_walls=() base_paints=() floor_walls=() floor_paints=() walls=() paints=()
  # Warm: the first start after a driver change loads more.
  wine "$baseline" >/dev/null
  wine "$floor" >/dev/null
  wine "$window" >/dev/null
  # Each round starts the three in another order: a start pays for what the one before it
  # left Wine and the X server to do.
  local order=(base floor window) which
  for i in $(seq "$runs"); do
    for which in "${order[@]:i%3}" "${order[@]:0:i%3}"; do
      case $which in
        base) read -ra sample <<<"$(start_once "$baseline")"; base_walls[i]=${sample[0]} base_paints[i]=${sample[1]} ;;
        floor) read -ra sample <<<"$(start_once "$floor")"; floor_walls[i]=${sample[0]} floor_paints[i]=${sample[1]} ;;
        window) read -ra sample <<<"$(start_once "$window")"; walls[i]=${sample[0]} paints[i]=${sample[1]} ;;
      esac
    done
  done
  printf '%-12s %-15s wall %8d us   first paint %8d us   (median of %d)\n' "$1" "minimal window:" \
    "$(median_of base_walls)" "$(median_of base_paints)" "$runs"
  printf '%-12s %-15s wall %8d us   first paint %8d us\n' "$1" "floor:" "$(median_of floor_walls)" \
    "$(median_of floor_paints)"
  printf '%-12s %-15s wall %8d us   "Bereit." painted %8d us\n' "$1" "SettingsTool:" "$(median_of walls)" \
    "$(median_of paints)"
  # On a shared machine the speed drifts within a run: each start beside the baselines' starts
  # in the same round tells more than the medians.
  local base
  for base in floor base; do
    printf '%-12s SettingsTool / %-8s ratio of the medians: wall %.2f, paint %.2f; median of the rounds'"'"' ratios: wall %.2f, paint %.2f\n' \
      "$1" "$([ "$base" = floor ] && echo floor || echo minimal)" \
      "$(echo "$(median_of walls) / $(median_of "${base}_walls")" | bc -l)" \
      "$(echo "$(median_of paints) / $(median_of "${base}_paints")" | bc -l)" \
      "$(round_ratios "${base}_walls" walls)" "$(round_ratios "${base}_paints" paints)"
  done
}

# The median of the array named by $1.
median_of() {
  local -n values=$1
  printf '%s\n' "${values[@]}" | median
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
