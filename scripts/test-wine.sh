#!/usr/bin/env bash
# Builds the Windows programs and their tests with MinGW (statically linked) and runs them under
# Wine: the tests as CTest has them (`ctest --preset mingw-tests`, Wine as the cross build's
# emulator; some beside the device simulator on a Wine COM port, scripts/with-devsim.sh, and
# settingsctl.exe driven by the Linux build's tests of settingsctl), then the window typed into
# and driven on a virtual display.
#
# A new Windows test program needs nothing here: settingstool_add_test in tests/ registers it.
# This stage gives the tests their Wine: a fresh prefix in the build folder with a wineserver
# of its own (scripts/wine-env.sh), the COM ports the tests name mapped, DEVSIM (the Linux
# simulator), Wine's fonts, the null graphics driver and a German locale. Every simulator and
# wineserver is stopped at the end, also when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

build_dir=$source_dir/build/mingw-tests
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
source "$source_dir/scripts/wine-env.sh"

echo "=== Windows build (MinGW) and tests under Wine"
build_windows_tests

# The simulator is the Linux build's; build it when this stage runs alone. So is the test
# program that runs settingsctl.exe (cli_tests). Built every time (nothing to do when current):
# an old copy left from an earlier checkout would test yesterday's code.
DEVSIM=$source_dir/build/default/bin/devsim
[ -f "$source_dir/build/default/build.ninja" ] || cmake --preset default >/dev/null
cmake --build --preset default --target devsim cli_tests
export DEVSIM

# One fresh prefix per run; its wineserver is ours alone.
wine_env_init "$build_dir"
trap wine_env_cleanup EXIT

failures=0

# Every test the build registered, in-process without any display.
run_windows_tests() {
  map_com_ports $(cat "$build_dir/simulator-ports.txt")
  # A German locale of our own (the machine need not have generated one), for settingsctl's
  # file name cases.
  local locales=$build_dir/locales
  if [ ! -d "$locales/de_DE.UTF-8" ]; then
    mkdir -p "$locales"
    localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8"
  fi
  wine_prepare_windows
  wine_use_null_graphics
  echo "--- ctest --preset mingw-tests"
  ctest --preset mingw-tests || failures=$((failures + 1))
}

# Typing as a user does, on a virtual display: xdotool, a German keyboard, umlauts, Alt+F4.
run_typing_test() {
  wine_use_xvfb
  echo "--- xdotool types into wine TypingWindow.exe"
  local expected="05 Grüße äöüß" typed=$build_dir/typed.txt window
  wine "$WINDOWS_BIN/TypingWindow.exe" >"$typed" &
  local pid=$!
  window=$(wine_window_id "Tippen | Test") || true
  if [ -n "$window" ] && xdotool windowfocus --sync "$window" && xdotool type --delay 10 "$expected"; then
    xdotool key alt+F4
  else
    kill "$pid" 2>/dev/null || true
  fi
  wait "$pid" || true
  if [ "$(cat "$typed")" != "$expected" ]; then
    echo "error: typed \"$expected\", the window holds \"$(cat "$typed")\"" >&2
    failures=$((failures + 1))
  fi
}

# The window against the simulator through a Wine COM port on the virtual display, as a user
# drives it with xdotool: "Bereit." after the start, Alt+A reads the simulator's words into
# the fields, "05" typed into a field leaves "5", Enter moves on as Tab does and Tab walks the
# fields in order, a port that is gone gives the real message box, Alt+F4 asks about the
# words not written and closes on "Verwerfen".
# WindowReader reads the window from outside.
run_window_e2e_test() {
  echo "--- xdotool drives wine SettingsTool.exe against devsim"
  local folder=$build_dir/window-e2e title pid window
  title="Mivan K-Serie - Settingstool | v$(scripts/project-version.sh "$build_dir")"
  rm -rf "$folder" && mkdir -p "$folder"
  cp "$WINDOWS_BIN/SettingsTool.exe" "$folder/"
  # A portable copy: both INI files beside the program.
  printf '[theComPort]\r\nPort=COM7\r\n' >"$folder/ComPort.ini"
  printf '[others]\r\nshow_table=1\r\n' >"$folder/settings.ini"
  # Words 1..6 (high byte first): input mode 2, IMax 1500, offset 20, gain 1000, dither 500, divisor 9999.
  printf '\x00\x02\x05\xdc\x00\x14\x03\xe8\x01\xf4\x27\x0f' >"$folder/device.hdr"
  head -c 20 /dev/zero >>"$folder/device.hdr"
  map_com_ports COM7
  start_devsim COM7 --header "$folder/device.hdr"
  local failed=0
  await() { await_window "$title" "$1" || { failed=1; return 1; }; }
  field_at() { read_window "$title" | sed -n "s/^field: .* @\([0-9]*\),\([0-9]*\)$/\1 \2/p" | sed -n "$1p"; }
  focus_on() { local place; place=$(field_at "$1"); await "^focus: .* @${place/ /,}$"; }
  (cd "$folder" && wine SettingsTool.exe) &
  pid=$!
  window=$(wine_window_id "$title") || failed=1
  if [ "$failed" -eq 0 ] && await "^status: Bereit.$"; then
    xdotool windowfocus --sync "$window"
    xdotool key alt+a
    await "^status: Daten ausgelesen.$" && await "^field: 1500 @"
    # Into IMax by a click, on to Offset by Tab (which highlights it), then "05".
    xdotool mousemove $(field_at 1) click 1
    xdotool key Tab
    xdotool type --delay 50 05
    await "^field: 5 @"
    # Enter moves on as Tab does: from Offset to Gain; two Tabs more reach Dither Frequency.
    xdotool key Return
    focus_on 3
    xdotool key Tab Tab
    focus_on 5
    # The simulator gone, its port cannot be opened: the message box, closed by Enter.
    stop_devsim
    xdotool key alt+a
    await "^box: Fehler: Verbindung mit ComPort konnte nicht hergestellt werden!" && xdotool key Return
    await "^status: Daten auslesen ... Fehlgeschlagen!$"
    # The typed "05" was never written: closing asks first; Tab to "Verwerfen", Enter.
    xdotool key alt+F4
    await "^box: Die Werte im Fenster wurden geändert" && xdotool key Tab Return
  fi
  # Closed by Alt+F4, or ended here after a failure.
  local _
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "error: SettingsTool.exe did not close" >&2
    kill "$pid" 2>/dev/null || true
    failed=1
  fi
  wait "$pid" 2>/dev/null || true
  stop_devsim
  if [ "$failed" -ne 0 ]; then failures=$((failures + 1)); fi
}

start_wineserver
run_windows_tests
wine_speak_german
run_typing_test
run_window_e2e_test

if [ "$failures" -ne 0 ]; then
  echo "error: $failures Windows test program(s) failed under Wine" >&2
  exit 1
fi
