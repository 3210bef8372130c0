# The Wine test environment, sourced by scripts/test-wine.sh and the Windows window's tests:
# a fresh prefix with a wineserver of its own, COM ports mapped to the device simulator, and
# what a window needs under Wine (fonts, the German locale, a virtual display or none).
#
#   wine_env_init FOLDER        a fresh prefix in FOLDER/wine-prefix, COM port links in
#                               FOLDER/com-ports; exports WINEPREFIX, COM_PORT_LINKS,
#                               WINEDLLOVERRIDES, WINEDEBUG, WINEARCH; plain `wine x.exe` works
#   wine_env_cleanup            stops every simulator, the wineserver and the display started
#                               here: trap it on EXIT
#   start_wineserver            a persistent `wineserver -p`, detached from the caller's output
#   restart_wineserver          Wine reads its display, graphics driver and ports when it starts
#   map_com_ports COMn ...      maps each COMn to "$COM_PORT_LINKS/COMn", then restarts the wineserver
#   start_devsim COMn [opts]    devsim ($DEVSIM) on the link "$COM_PORT_LINKS/COMn" in the
#                               background (sets DEVSIM_PID); stop_devsim stops every one
#   wine_prepare_windows        what every window needs: the fonts and an unmanaged X11 driver
#   wine_use_null_graphics      windows without any display: in-process GUI tests
#   wine_use_xvfb               a virtual X display for xdotool (exports DISPLAY; its size
#                               WINE_XVFB_SCREEN, 1280x1024x24 unless set)
#   wine_speak_german           the system's own dialogs (message box buttons, file prompts) in German
#   wine_window_id TITLE        on the Xvfb: the X window of a Wine window whose title begins
#                               with TITLE (the window adds its port and file), once it shows
#                               (30 s at most); xdotool takes --name as a pattern, so "|" and
#                               the like are escaped here
#   build_windows_tests [TARGET ...]
#                               the cross-built test programs (all, or the targets named) in
#                               build/mingw-tests (GoogleTest too, from Debian's sources);
#                               exports WINDOWS_BIN, their folder
#   read_window TITLE           what WindowReader.exe reads of that window (status, fields, boxes)
#   await_window TITLE PATTERN  waits (20 s at most) until the window shows a line matching
#                               PATTERN; else prints what it shows and fails
#
# Measured here (Wine 8 on Debian 12): Debian's Wine does not load /usr/share/wine/fonts, so
# without the links Tahoma falls back to a wider font; with the X11 driver's window manager
# integration each closing window costs about 2 s; Xvfb must not reset when its last client
# leaves, and without a German keyboard map typed umlauts are lost now and then; Wine's
# services keep the display they started with.

wine_env_source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer prompts
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64

wine_env_devsim_pids=()
wine_env_xvfb_pid=

wine_env_init() {
  export WINEPREFIX=$1/wine-prefix
  export COM_PORT_LINKS=$1/com-ports
  rm -rf "$WINEPREFIX" "$COM_PORT_LINKS"
  mkdir -p "$COM_PORT_LINKS"
}

# A persistent wineserver, detached from the caller's output so that a caller reading the
# output does not wait for it; the first program creates the prefix.
start_wineserver() {
  setsid wineserver -p </dev/null >/dev/null 2>&1 &
  wine cmd /c exit >/dev/null 2>&1
}
stop_wineserver() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
restart_wineserver() {
  stop_wineserver
  start_wineserver
}

map_com_ports() {
  local port
  for port in "$@"; do
    wine reg add 'HKLM\Software\Wine\Ports' /v "$port" /t REG_SZ /d "$COM_PORT_LINKS/$port" /f >/dev/null 2>&1
  done
  # Wine reads the mapping when it starts.
  restart_wineserver
}

start_devsim() {
  local port=$1
  shift
  local link=$COM_PORT_LINKS/$port
  "$DEVSIM" --link "$link" "$@" >/dev/null &
  DEVSIM_PID=$!
  wine_env_devsim_pids+=("$DEVSIM_PID")
  # Ready once the link is there.
  for _ in $(seq 200); do [ -L "$link" ] && return 0; sleep 0.01; done
  echo "error: devsim did not make $link" >&2
  return 1
}
stop_devsim() {
  local pid
  for pid in "${wine_env_devsim_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  wine_env_devsim_pids=()
}

wine_reg_add() { wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1; }

# Call once the prefix exists (after start_wineserver).
wine_prepare_windows() {
  local fonts=$WINEPREFIX/drive_c/windows/Fonts font
  mkdir -p "$fonts"
  for font in /usr/share/wine/fonts/*.ttf; do
    [ -e "$fonts/$(basename "$font")" ] || ln -s "$font" "$fonts/"
  done
  wine_reg_add 'HKCU\Software\Wine\X11 Driver' Managed N
  restart_wineserver
}

wine_use_null_graphics() {
  wine_reg_add 'HKCU\Software\Wine\Drivers' Graphics null
  restart_wineserver
}

# A display number that no X server holds.
wine_env_free_display() {
  local number=90
  while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
  echo "$number"
}

wine_use_xvfb() {
  local number
  number=$(wine_env_free_display)
  Xvfb ":$number" -noreset -nolisten tcp -screen 0 "${WINE_XVFB_SCREEN:-1280x1024x24}" </dev/null >/dev/null 2>&1 &
  wine_env_xvfb_pid=$!
  for _ in $(seq 500); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.01; done
  export DISPLAY=:$number
  setxkbmap -display "$DISPLAY" de
  wine_reg_add 'HKCU\Software\Wine\Drivers' Graphics x11
  restart_wineserver
}

wine_speak_german() {
  export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
  unset LANGUAGE
}

wine_window_id() {
  local pattern
  pattern="^$(printf '%s' "$1" | sed 's/[][\\.^$*+?(){}|]/\\&/g')"
  timeout 30 xdotool search --sync --onlyvisible --name "$pattern" | head -n 1
}

build_windows_tests() {
  (cd "$wine_env_source_dir" && cmake --preset mingw-tests >/dev/null &&
    cmake --build --preset mingw-tests ${1:+--target "$@"})
  export WINDOWS_BIN=$wine_env_source_dir/build/mingw-tests/bin
}

read_window() { wine "$WINDOWS_BIN/WindowReader.exe" "$1" 2>/dev/null | tr -d '\r'; }

await_window() {
  local _
  for _ in $(seq 100); do read_window "$1" | grep -q -- "$2" && return 0; sleep 0.2; done
  echo "error: the window never showed \"$2\"; it shows:" >&2
  read_window "$1" >&2
  return 1
}

wine_env_cleanup() {
  stop_devsim
  stop_wineserver
  if [ -n "$wine_env_xvfb_pid" ]; then
    kill "$wine_env_xvfb_pid" 2>/dev/null && wait "$wine_env_xvfb_pid" 2>/dev/null || true
    wine_env_xvfb_pid=
  fi
}
