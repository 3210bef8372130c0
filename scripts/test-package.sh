#!/usr/bin/env bash
# Builds the Debian package and checks it: its file list and control fields, the desktop
# entry, lintian, and the installed programs run from the package unpacked into a scratch
# root, with HOME and the XDG folders in a scratch folder:
#   - the window starts offscreen; its setup dialog's OK writes ComPort.ini into the scratch
#     configuration folder (the real dialog, clicked by tests/package/SetupDialogDriver);
#   - settingsctl read, against the device simulator, uses that same file;
#   - a program folder with its own ComPort.ini keeps using it (portable use).
# Then the ZIP of the Windows programs (MinGW build) and what it holds, and the MSI under Wine
# on a virtual display: installed for the user, the window started from the Start menu
# shortcut's target (it comes up "Bereit.", reads the simulator through the ComPort.ini in
# %APPDATA%\SettingsTool and stores there), then removed with its shortcut and entry.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
source "$source_dir/scripts/wine-env.sh"
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}

echo "=== Debian package"
if ! cmake --workflow --preset package >"$source_dir/build/package.log" 2>&1; then
  cat "$source_dir/build/package.log" >&2
  exit 1
fi
version=$(scripts/project-version.sh build/package)
deb=$source_dir/build/package/settingstool_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "error: $deb was not made" >&2; exit 1; }

# The driver and the simulator come from the default build.
cmake --preset default >/dev/null
cmake --build --preset default --target SetupDialogDriver devsim >/dev/null
driver=$source_dir/build/default/lib/libSetupDialogDriver.so
devsim=$source_dir/build/default/bin/devsim

scratch=$(mktemp -d)
devsim_pid=
wine_started=
finish() {
  [ -n "$devsim_pid" ] && kill "$devsim_pid" 2>/dev/null && wait "$devsim_pid" 2>/dev/null
  [ -n "$wine_started" ] && wine_env_cleanup
  rm -rf "$scratch"
}
trap finish EXIT

failures=0
check() { # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1" >&2; failures=$((failures + 1)); fi
}

# --- what the package holds
expected_files=(
  ./etc/settingstool/settings.ini
  ./usr/bin/SettingsTool
  ./usr/bin/settingsctl
  ./usr/share/applications/settingstool.desktop
  ./usr/share/doc/settingstool/README.md
  ./usr/share/doc/settingstool/changelog.gz
  ./usr/share/doc/settingstool/copyright
  ./usr/share/man/man1/SettingsTool.1.gz
  ./usr/share/man/man1/settingsctl.1.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected_files+=("./usr/share/icons/hicolor/${size}x${size}/apps/settingstool.png")
done
check "file list" diff <(printf '%s\n' "${expected_files[@]}" | sort) \
  <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
check "version $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
check "dependencies from the binaries" grep -q 'libqt6widgets6' <(dpkg-deb -f "$deb" Depends)
check "Qt's translations recommended" grep -q 'qt6-translations-l10n' <(dpkg-deb -f "$deb" Recommends)
check "short description" test -n "$(dpkg-deb -f "$deb" Description | head -1)"
check "settings.ini is a conffile" grep -qx /etc/settingstool/settings.ini <(dpkg-deb -I "$deb" conffiles)

root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/settingstool.desktop
check "desktop-file-validate" desktop-file-validate "$desktop"
exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
check "the entry's command $exec_command is in /usr/bin" test -x "$root/usr/bin/$exec_command"
check "the entry's icon $icon is in the hicolor theme" test -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png"
check "the icons are as large as their folders say" \
  test "$(file -b "$root/usr/share/icons/hicolor/256x256/apps/$icon.png" | grep -o '256 x 256')" = "256 x 256"

echo "--- lintian"
lintian_output=$(lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -n "$lintian_output" ] && echo "$lintian_output"
check "lintian without errors" lintian --fail-on error "$deb" >/dev/null 2>&1

# --- the installed programs, with a scratch home
export HOME=$scratch/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
user_ini=$XDG_CONFIG_HOME/SettingsTool/ComPort.ini

# The simulator holds words the read must show.
printf '\x00\x01\x05\xdc\x00\x0a\x03\xe8\x03\xe8\x19\x99\x00\x01\x00\x64\x00\x0a\x00\x14\x00\x1e' >"$scratch/device.hdr"
printf '\x00\x00\x00\x00\x00\x00\x00\x00\xbe\xef' >>"$scratch/device.hdr"
"$devsim" --header "$scratch/device.hdr" --link "$scratch/ttyDEVICE" >/dev/null &
devsim_pid=$!
for _ in $(seq 200); do [ -L "$scratch/ttyDEVICE" ] && break; sleep 0.01; done

run_window() { # run_window PROGRAM LOG: the window, its setup dialog confirmed with OK
  LD_PRELOAD=$driver timeout 60 "$1" >"$2" 2>&1
}
read_device() { # read_device SETTINGSCTL OUTPUT
  timeout 60 "$1" read >"$2"
}

echo "--- the window, first start (no configuration folder yet)"
check "window runs and closes" run_window "$root/usr/bin/SettingsTool" "$scratch/window1.log"
grep '^driver:' "$scratch/window1.log"
check "caption names version $version and the port" grep -q "driver: window: .*| v$version | Port " "$scratch/window1.log"
check "Qt's own dialogs speak German" grep -qx 'driver: Show Details...: Details einblenden...' "$scratch/window1.log"
# Without a ComPort.ini the window starts on the first port this system lists, else /dev/ttyUSB0.
first_port=$("$root/usr/bin/settingsctl" ports 2>/dev/null | head -1 | cut -f1 || true)
first_port=${first_port:-/dev/ttyUSB0}
check "setup dialog's OK wrote $user_ini with the first port, $first_port" grep -qx "Port=$first_port" "$user_ini"
check "the new configuration folder is the user's alone" \
  test "$(stat -c %a "$XDG_CONFIG_HOME/SettingsTool")" = 700
check "nothing was written beside the installed program" \
  test -z "$(find "$root/usr/bin" -name '*.ini')"

echo "--- the window, second start: the user's port and limits"
sed -i "s|^Port=.*|Port=$scratch/ttyDEVICE|" "$user_ini"
printf '[imax]\nmax=2500\n' >"$XDG_CONFIG_HOME/SettingsTool/settings.ini"
check "window runs and closes" run_window "$root/usr/bin/SettingsTool" "$scratch/window2.log"
grep '^driver:' "$scratch/window2.log"
check "limits from the user's settings.ini" grep -q 'driver: imax range: ( 0 .. 2500 )' "$scratch/window2.log"
check "the port survives the dialog's OK" grep -qx "Port=$scratch/ttyDEVICE" "$user_ini"

echo "--- settingsctl read, with the window's ComPort.ini"
check "settingsctl read" read_device "$root/usr/bin/settingsctl" "$scratch/read.txt"
check "it read the simulator through the window's file" grep -q '1500 mA' "$scratch/read.txt"

echo "--- a portable copy with its own ComPort.ini"
portable=$scratch/portable
mkdir -p "$portable"
cp "$root/usr/bin/SettingsTool" "$root/usr/bin/settingsctl" "$portable/"
printf '[theComPort]\nPort=%s\n[notes]\nowner=portable\n' "$scratch/ttyDEVICE" >"$portable/ComPort.ini"
sed -i "s|^Port=.*|Port=$scratch/no-such-port|" "$user_ini"
user_ini_before=$(cat "$user_ini")
check "window runs and closes" run_window "$portable/SettingsTool" "$scratch/window3.log"
check "OK stored into the portable ComPort.ini" grep -qx 'FlowControl=Hardware' "$portable/ComPort.ini"
check "and kept its other sections" grep -qx 'owner=portable' "$portable/ComPort.ini"
check "the user's ComPort.ini is untouched" test "$(cat "$user_ini")" = "$user_ini_before"
check "settingsctl read from the portable folder" read_device "$portable/settingsctl" "$scratch/read2.txt"
check "it used the portable file's port" grep -q '1500 mA' "$scratch/read2.txt"

echo "--- the Windows archive of the window and settingsctl.exe"
if ! cmake --workflow --preset windows-zip >"$source_dir/build/windows-zip.log" 2>&1; then
  cat "$source_dir/build/windows-zip.log" >&2
  exit 1
fi
zip=$source_dir/build/windows-zip/settingstool-$version-windows-x64.zip
check "archive holds the window, settingsctl.exe, ComPort.ini, settings.ini and README.txt" \
  test "$(cmake -E tar tf "$zip" | LC_ALL=C sort | tr '\n' ' ')" = "ComPort.ini README.txt SettingsTool.exe settings.ini settingsctl.exe "
mkdir "$scratch/zip" && (cd "$scratch/zip" && cmake -E tar xf "$zip")
check "settingsctl.exe is a 64-bit Windows program" grep -q 'PE32+ executable (console) x86-64' \
  <(file -b "$scratch/zip/settingsctl.exe")
check "SettingsTool.exe is a 64-bit Windows window program" grep -q 'PE32+ executable (GUI) x86-64' \
  <(file -b "$scratch/zip/SettingsTool.exe")
check "SettingsTool.exe needs no DLL beyond the system's" \
  bash -c '! x86_64-w64-mingw32-objdump -p "$1" | grep "DLL Name" | grep -Eiv "(kernel32|user32|gdi32|comctl32|comdlg32|shell32|advapi32|msvcrt|setupapi|ole32|oleaut32|ws2_32|cfgmgr32|version|imm32|bcrypt|api-ms-win-[a-z0-9-]*)\.dll"' _ "$scratch/zip/SettingsTool.exe"
check "the ZIP's settings.ini is the commented one" grep -q '^; ' "$scratch/zip/settings.ini"
check "it names the Windows places and no Linux path, with Windows line ends" \
  bash -c 'grep -q "%APPDATA%" "$1" && ! grep -Eq "~/|XDG|/etc/|\.config" "$1" && test "$(grep -cv $'"'"'\r$'"'"' "$1")" = 0' _ "$scratch/zip/settings.ini"
check "the ZIP's ComPort.ini makes a portable copy: its section, no port yet" \
  bash -c 'grep -q "^\[theComPort\]" "$1" && ! grep -q "^Port=" "$1"' _ "$scratch/zip/ComPort.ini"
check "README.txt is for Windows users, with Windows line ends" \
  grep -q $'^settingsctl.exe - the settings tool\'s device commands for the command prompt\r$' "$scratch/zip/README.txt"
check "every line of README.txt ends with CR LF" test "$(grep -cv $'\r$' "$scratch/zip/README.txt")" = 0
check "README.txt names COM ports and no Linux or build steps" \
  bash -c 'grep -q -- "--port COM3" "$1" && ! grep -Eq "sudo|dialout|/dev/|cmake|^#" "$1"' _ "$scratch/zip/README.txt"

echo "--- the Windows installer (MSI) under Wine: installed for the user, started from its shortcut, removed"
msi=$source_dir/build/windows-zip/settingstool-$version-windows-x64.msi
# WindowReader reads the started window, ShortcutTarget resolves the Start menu's shortcut.
build_windows_tests WindowReader ShortcutTarget >"$source_dir/build/windows-tests.log" 2>&1 ||
  { cat "$source_dir/build/windows-tests.log" >&2; exit 1; }
wine_env_init "$scratch"
wine_started=1
start_wineserver
wine_prepare_windows
wine_use_xvfb
map_com_ports COM7
windows_folder() { winepath -u "$(wine cmd /c "echo %$1%" | tr -d '\r')"; }
installed=$(windows_folder LOCALAPPDATA)/Programs/SettingsTool
user_folder=$(windows_folder APPDATA)/SettingsTool
start_menu=$(windows_folder APPDATA)/Microsoft/Windows/Start\ Menu/Programs
uninstall_entry() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | grep -q 'DisplayName    REG_SZ    K-Serie Settingstool'
}
no_uninstall_entry() { ! uninstall_entry; }
check "msiexec /i installs quietly" wine msiexec /i "$(winepath -w "$msi")" /qn
check "the programs and files are in the user's program folder" \
  test -f "$installed/SettingsTool.exe" -a -f "$installed/settingsctl.exe" -a -f "$installed/README.txt" \
    -a -f "$installed/settings.ini"
runs_installed() { wine "$installed/settingsctl.exe" --help >/dev/null; }
check "settingsctl.exe runs from there" runs_installed
check "an entry under the installed programs" uninstall_entry

# The shortcut the MSI's Shortcut table names (its long name after the "|"), in the user's Start menu.
shortcut_name=$(msiinfo export "$msi" Shortcut | tr -d '\r' | awk -F'\t' 'NR > 3 { print $3 }' | sed 's/.*|//')
shortcut=$start_menu/$shortcut_name.lnk
check "a Start-menu shortcut \"$shortcut_name\"" test -f "$shortcut"
wine "$WINDOWS_BIN/ShortcutTarget.exe" "$(winepath -w "$shortcut")" 2>/dev/null | tr -d '\r' >"$scratch/shortcut.txt" || true
sed 's/^/  /' "$scratch/shortcut.txt"
target=$(sed -n 's/^target: //p' "$scratch/shortcut.txt")
target_folder=$(sed -n 's/^folder: //p' "$scratch/shortcut.txt")
same_file() { [ -n "$1" ] && [ "$(realpath -m "$(winepath -u "$1")")" = "$(realpath -m "$2")" ]; }
check "its target is the installed SettingsTool.exe" same_file "$target" "$installed/SettingsTool.exe"
check "and it starts in the program's folder" same_file "$target_folder" "$installed"

# Started as the Start menu starts it; the user's ComPort.ini names the simulator's port.
title="Mivan K-Serie - Settingstool | v$version"
mkdir -p "$user_folder"
printf '[theComPort]\r\nPort=COM7\r\n' >"$user_folder/ComPort.ini"
DEVSIM=$devsim
start_devsim COM7 --header "$scratch/device.hdr"
env --chdir="$(winepath -u "${target_folder:-C:\\}")" wine "${target:-SettingsTool.exe}" >/dev/null 2>&1 &
window_pid=$!
press() { xdotool windowfocus --sync "$(wine_window_id "$title")" && xdotool key "$@"; }
setup_confirmed() {
  local _
  for _ in $(seq 100); do [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = Setup ] && break; sleep 0.2; done
  [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = Setup ] && xdotool key Return
}
stored_in_user_folder() {
  local _
  for _ in $(seq 50); do grep -q '^FlowControl=' "$user_folder/ComPort.ini" && break; sleep 0.2; done
  grep -q '^FlowControl=' "$user_folder/ComPort.ini" && test ! -e "$installed/ComPort.ini"
}
check "the installed window comes up \"Bereit.\"" await_window "$title" "^status: Bereit.$"
press alt+a || true
check "Alt+A reads the simulator through the user's ComPort.ini" await_window "$title" "^field: 1500 @"
press alt+p || true
check "the port settings dialog shows and takes OK" setup_confirmed
check "OK stored ComPort.ini in %APPDATA%\\SettingsTool, not in the program's folder" stored_in_user_folder
xdotool key alt+F4 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.2; done
check "the window closes with Alt+F4" bash -c '! kill -0 "$1" 2>/dev/null' _ "$window_pid"
kill "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true
stop_devsim

check "msiexec /x removes it quietly" wine msiexec /x "$(winepath -w "$msi")" /qn
check "and leaves no program folder" test ! -e "$installed"
check "nor the shortcut" test ! -e "$shortcut"
check "nor the entry" no_uninstall_entry
wine_env_cleanup
wine_started=

if [ "$failures" -ne 0 ]; then
  echo "error: $failures package check(s) failed" >&2
  exit 1
fi
echo "package checks passed: $deb"
