#!/bin/sh
# An open looks at what other processes hold by reading the links in /proc/PID/fd and never
# follows one: a stat through such a link would touch the other process's file, and one on a
# hung network or FUSE mount would hang the open. Runs the test in which another process
# holds the port (so every process's descriptors are looked at) under strace.
# usage: in-use-check-follows-no-link.sh COMPORT_LINK_TESTS
tests=$1
command -v strace >/dev/null || { echo "strace is missing (scripts/install-deps.sh installs it)"; exit 77; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Every thread is traced, as the look is shared among threads when there are many processes;
# each line then starts with the thread's id. The leak checker of a sanitizer build cannot
# work under ptrace.
if ! ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -o "$log" -e trace=%%stat,readlinkat "$tests" \
    --gtest_filter=ComPortAccess.APortThatAnotherProcessHoldsOpenWithoutALockIsInUse >/dev/null; then
  echo "the test failed under strace"
  exit 1
fi
if ! grep -Eq '^[0-9]+ +readlinkat\([0-9]+, "[0-9]+", "' "$log"; then
  echo "no descriptor's link was read: the look did not happen"
  exit 1
fi
# A stat of a descriptor's entry: by its number relative to an fd folder, or by a path
# ending in fd/NUMBER.
if grep -E '^[0-9]+ +(stat|lstat|stat64|lstat64|newfstatat|fstatat64|statx)\(' "$log" |
    grep -E '"([0-9]+|[^"]*fd/[0-9]+)"'; then
  echo "the calls above followed a link into another process's file"
  exit 1
fi
