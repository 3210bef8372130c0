#!/usr/bin/env bash
# Builds the program and starts its window. Installs what a fresh Debian 12 machine lacks.
#   ./run.sh          the program, with ComPort.ini and settings.ini beside it
#   ./run.sh --demo   the program against the device simulator, in a folder of its own
#                     (build/run/demo), so the user's own ComPort.ini stays untouched
# It installs, builds and starts only what running needs (no tests: ./test.sh builds those).
set -euo pipefail
cd "$(dirname "$0")"

demo=false
if [ "${1:-}" = "--demo" ]; then
  demo=true
  shift
fi

scripts/install-deps.sh run
# Checked before the build so a machine without a display learns it at once.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset); run it under a virtual one: xvfb-run -a ./run.sh $([ "$demo" = true ] && echo --demo)" >&2
  exit 1
fi
cmake --preset run >/dev/null
cmake --build --preset run --target SettingsTool devsim

if [ "$demo" = false ]; then
  exec build/run/bin/SettingsTool "$@"
fi

# The program reads its settings files from its own folder: a copy of it in the demo folder
# gets a ComPort.ini naming the simulator's port.
demo_dir="$PWD/build/run/demo"
mkdir -p "$demo_dir"
cp build/run/bin/SettingsTool "$demo_dir/"
link="$demo_dir/ttyDevice"
cat >"$demo_dir/ComPort.ini" <<INI
[theComPort]
Port=$link
BaudRate=38400
StopBits=1
DataBits=8
Parity=None
FlowControl=Hardware
INI
printf '[others]\nshow_table=1\n' >"$demo_dir/settings.ini"
# The device starts with: input 10 mA, IMax 1500 mA, offset 20, gain 800, dither 300 at
# 400 Hz, LVDT off with offset 12, P/I/D 100/200/300.
[ -f "$demo_dir/device.hdr" ] ||
  printf '\000\002\005\334\000\024\003\040\001\054\047\017\000\000\000\014\000\144\000\310\001\054\000\000\000\000\000\000\000\000\000\000' \
    >"$demo_dir/device.hdr"

build/run/bin/devsim --header "$demo_dir/device.hdr" --eeprom "$demo_dir/device.hdr" --link "$link" </dev/null >/dev/null &
simulator=$!
trap 'kill "$simulator" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -L "$link" ] && break
  sleep 0.1
done
echo "Device simulator on $link (its EEPROM: $demo_dir/device.hdr)"
"$demo_dir/SettingsTool" "$@"
