#!/usr/bin/env bash
# Shows the Windows program's set prompt and failure message under Wine on a
# private virtual display and saves a picture of each, cut to the window:
#   docs/screenshots/windows-set-prompt.png
#   docs/screenshots/windows-failure-message.png
#   docs/screenshots/windows-set-prompt-200.png   (the screen at 200 %)
# Pictures are for people to look at; the window tests check the windows.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

command -v import >/dev/null ||
  { echo "$0: needs ImageMagick's import (tools/install-deps.sh installs imagemagick)" >&2; exit 1; }

source tools/test-env.sh
choose_wine "$root" || { echo "$0: no 32-bit Wine can be set up here" >&2; exit 1; }
preset=win32
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" >/dev/null
build="$root/build/$preset"

game=$(mktemp -d)
cleanup() {
  [ -n "${levelswap_pid:-}" ] && kill "$levelswap_pid" 2>/dev/null || true
  stop_test_env
  rm -rf "$game"
}
trap cleanup EXIT

start_private_display
prepare_wine "$root"

drive() { "$wine_loader" "$build/wine_driver.exe" "$@"; }

# Saves the screen cut to the rectangle of the dialog titled $1 as $2.
shoot() {
  local rect left top right bottom
  rect=$(drive wait "$1" describe | tr -d '\r' | sed -n 's/^window rect=\([-0-9,]*\) .*/\1/p')
  IFS=, read -r left top right bottom <<<"$rect"
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$2"
  echo "saved $2"
}

mkdir -p "$game/Lev" "$game/Lev2" docs/screenshots
printf '1\r\n' >"$game/Lev/Levset.xdt"
printf '2\r\n' >"$game/Lev2/Levset.xdt"
(cd "$game" && exec "$wine_loader" "$build/LevelSwap.exe") &
levelswap_pid=$!

shoot "Brik level change" docs/screenshots/windows-set-prompt.png
# Set 5 has no folder: the failure message follows.
drive wait "Brik level change" type 5 click 1 >/dev/null
shoot Levelswap docs/screenshots/windows-failure-message.png
drive wait Levelswap click 1 >/dev/null
wait "$levelswap_pid" || true
levelswap_pid=

# At 200 %: Wine reads the DPI from this value as each program starts.
dpi_key='HKCU\Control Panel\Desktop'
"$wine_tool" reg add "$dpi_key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null
(cd "$game" && exec "$wine_loader" "$build/LevelSwap.exe") &
levelswap_pid=$!
shoot "Brik level change" docs/screenshots/windows-set-prompt-200.png
drive wait "Brik level change" key ESCAPE wait Levelswap click 1 >/dev/null
wait "$levelswap_pid" || true
levelswap_pid=
"$wine_tool" reg delete "$dpi_key" /v LogPixels /f >/dev/null
