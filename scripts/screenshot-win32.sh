#!/usr/bin/env bash
# Renders the Win32 window as it opens (no INI files) under Wine on a virtual display:
# docs/window-win32.png (German, 96 dpi), docs/window-win32-en.png (English) and
# docs/window-win32-150.png and docs/window-win32-200.png (150 and 200 %).
# What the screen shows of the window is copied by the program itself (a BMP), then written
# as PNG here. QUICK=1: the German picture alone.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=$source_dir/build/mingw-tests
output=${1:-docs/window-win32.png}

cmake --preset mingw-tests >/dev/null
cmake --build --preset mingw-tests --target WindowSnapshot >/dev/null

source "$source_dir/scripts/wine-env.sh"
wine_env_init "$build_dir/screenshot"
trap wine_env_cleanup EXIT
start_wineserver
wine_prepare_windows
wine_speak_german
# Room for the window at 200 %.
WINE_XVFB_SCREEN=1920x1200x24 wine_use_xvfb

# A 24-bit bottom-up BMP as PNG, with the standard library alone.
bmp_to_png() {
  python3 - "$1" "$2" <<'PYTHON'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
assert bits == 24
stride = (width * 3 + 3) & ~3
rows = []
for y in range(height - 1, -1, -1):
    row = data[offset + y * stride: offset + y * stride + width * 3]
    rows.append(b"\0" + bytes(b for i in range(0, len(row), 3) for b in (row[i + 2], row[i + 1], row[i])))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PYTHON
}

snapshot() { # OUTPUT [en]
  local bmp=$build_dir/screenshot/window.bmp folder=$build_dir/screenshot/settings
  # The window as it opens without INI files (the defaults); English as a user chose it.
  rm -rf "$folder" && mkdir -p "$folder"
  [ "${2:-}" = en ] && printf '[window]\r\nlanguage=en\r\n' >"$folder/SettingsTool.ini"
  wine "$build_dir/bin/WindowSnapshot.exe" "$(winepath -w "$bmp")" "$(winepath -w "$folder")"
  mkdir -p "$(dirname "$1")"
  bmp_to_png "$bmp" "$1"
  echo "Wrote $1"
}

snapshot "$output"
[ -n "${QUICK:-}" ] && exit 0
snapshot "${output%.png}-en.png" en
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
restart_wineserver
snapshot "${output%.png}-150.png"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
restart_wineserver
snapshot "${output%.png}-200.png"
