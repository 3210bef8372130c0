#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UBSan) in build/fuzz and runs
# each for a while on its seed corpus in tests/fuzz/corpus; inputs that reach new code are
# kept in build/fuzz/corpus, a failing input in build/fuzz/findings.
#   scripts/test-fuzz.sh [SECONDS_PER_TARGET [TARGET...]]     (default: 20 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
targets=("$@")

build=build/fuzz
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <"$build/fuzz-targets.txt"
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/findings"
summary=()
for target in "${targets[@]}"; do
  echo "=== fuzz: $target for ${seconds} s"
  mkdir -p "$build/corpus/$target"
  log="$build/$target.log"
  # -close_fd_mask=0: the targets' own diagnostics must reach the log.
  if ! "$build/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/findings/$target-" \
       "$build/corpus/$target" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $target failed; the input is in $build/findings (replay: $build/$target FILE)" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  summary+=("$(printf '%-24s %12s inputs %8s exec/s' "$target" "$runs" "$rate")")
done
printf '%s\n' "=== fuzz: no property broken" "${summary[@]}"
