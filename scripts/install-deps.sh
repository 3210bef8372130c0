#!/usr/bin/env bash
# Installs the Debian packages a set needs, only those missing:
#   scripts/install-deps.sh run     building the window, settingsctl and the simulator, and running them (./run.sh)
#   scripts/install-deps.sh test    that and everything the tests need (./test.sh): the test and
#                                   benchmark libraries, Wine, MinGW, clang, the package checks
#   scripts/install-deps.sh --list SET    prints the set's packages, one a line, and installs nothing
set -euo pipefail

run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libsimpleini-dev libcli11-dev nlohmann-json3-dev qt6-translations-l10n
)
test_packages=(
  "${run_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev python3-serial strace
  xvfb xauth fonts-dejavu-core fonts-dejavu-extra libxcb1-dev
  poppler-utils
  wine wine64 g++-mingw-w64-x86-64-posix googletest wixl msitools locales
  # Wine's loader without its preloader exits now and then, silently, when address-space
  # randomisation has put its heap where Wine's fixed pages must go.
  wine64-preloader
  fonts-wine xdotool x11-xkb-utils
  dpkg-dev lintian desktop-file-utils file
  clang libclang-rt-14-dev
)

usage() { echo "usage: scripts/install-deps.sh [--list] run|test" >&2; exit 2; }
list=false
if [ "${1:-}" = --list ]; then
  list=true
  shift
fi
case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  *) usage ;;
esac
if [ "$list" = true ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

# The German locale, so that Wine's own dialogs speak German in the window's tests.
german_locale_missing() {
  [ "$1" = test ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\{0,1\}8'
}

[ ${#missing[@]} -eq 0 ] && ! german_locale_missing "$1" && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo)
else
  echo "error: these packages (or the de_DE.UTF-8 locale) are missing and cannot be installed without root: ${missing[*]}" >&2
  echo "       run this script as root, or with sudo" >&2
  exit 1
fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if german_locale_missing "$1"; then
  echo "Generating the de_DE.UTF-8 locale"
  "${as_root[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen
fi
