#!/usr/bin/env bash
# Shows a program's set prompt and failure message on a private virtual
# display and saves a picture of each to docs/screenshots/, for people to
# look at (the window tests check the windows).
# usage: tools/screenshots.sh linux [PROGRAM]
#          linux-set-prompt.png, linux-failure-message.png, of PROGRAM
#          (default build/linux/levelswap)
#        tools/screenshots.sh windows
#          windows-set-prompt.png, windows-failure-message.png and
#          windows-set-prompt-200.png (the screen at 200 %), of the win32
#          build's LevelSwap.exe under 32-bit Wine, cut to the window
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/docs/screenshots
platform=${1:-}
[[ $platform == linux || $platform == windows ]] || { sed -n '5,11p' "$0" >&2; exit 2; }

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$0: needs $tool (tools/install-deps.sh installs it; import: imagemagick)" >&2; exit 1; }
done

source "$root/tools/test-env.sh"
game=$(mktemp -d)
program_pid=
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  stop_test_env
  rm -rf "$game"
}
trap cleanup EXIT

# Set 1 active, set 2 parked; set 5, the answer typed below, has no folder,
# so the failure message follows the prompt.
mkdir -p "$game/Lev" "$game/Lev2" "$out"
printf '1\r\n' >"$game/Lev/Levset.xdt"
printf '2\r\n' >"$game/Lev2/Levset.xdt"
start() {
  (cd "$game" && exec "$@") &
  program_pid=$!
}
finish() {
  wait "$program_pid" || true
  program_pid=
}

# Waits for the visible window with exactly this title and prints its id.
wait_for_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || true
    [[ -n $id ]] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "$0: no window \"$1\" appeared" >&2
  exit 1
}

# The Linux program's FLTK dialogs, worked with xdotool.
linux() {
  local program=${1:-$root/build/linux/levelswap} window
  start_private_display 1024x768x24
  start "$program"
  window=$(wait_for_window "Brik level change")
  sleep 0.3 # let it draw
  import -window "$window" "$out/linux-set-prompt.png"
  xdotool windowfocus --sync "$window" type 5
  xdotool key Return
  window=$(wait_for_window "$(basename "$program")")
  sleep 0.3
  import -window "$window" "$out/linux-failure-message.png"
  xdotool windowfocus --sync "$window" key Return
  finish
  echo "saved $out/linux-set-prompt.png and $out/linux-failure-message.png"
}

# LevelSwap.exe's dialogs under Wine, worked by the tests' wine_driver.exe,
# which also gives each dialog's rectangle to cut the screen to.
windows() {
  choose_wine "$root" || { echo "$0: no 32-bit Wine can be set up here" >&2; exit 1; }
  cmake --preset win32 >/dev/null
  cmake --build --preset win32 >/dev/null
  local build=$root/build/win32
  start_private_display
  prepare_wine "$root"
  drive() { "$wine_loader" "$build/wine_driver.exe" "$@"; }
  shoot() {
    local rect left top right bottom
    rect=$(drive wait "$1" describe | tr -d '\r' | sed -n 's/^window rect=\([-0-9,]*\) .*/\1/p')
    IFS=, read -r left top right bottom <<<"$rect"
    import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$out/$2"
    echo "saved $out/$2"
  }

  start "$wine_loader" "$build/LevelSwap.exe"
  shoot "Brik level change" windows-set-prompt.png
  drive wait "Brik level change" type 5 click 1 >/dev/null
  shoot Levelswap windows-failure-message.png
  drive wait Levelswap click 1 >/dev/null
  finish

  # At 200 %: Wine reads the DPI from this value as each program starts.
  local dpi_key='HKCU\Control Panel\Desktop'
  "$wine_tool" reg add "$dpi_key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null
  start "$wine_loader" "$build/LevelSwap.exe"
  shoot "Brik level change" windows-set-prompt-200.png
  drive wait "Brik level change" key ESCAPE wait Levelswap click 1 >/dev/null
  finish
  "$wine_tool" reg delete "$dpi_key" /v LogPixels /f >/dev/null
}

"$platform" "${@:2}"
