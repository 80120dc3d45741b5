#!/usr/bin/env bash
# Saves pictures of the Linux program's set prompt and failure message, drawn
# on a private Xvfb, to docs/screenshots/ for people to look at.
# Usage: tools/screenshots.sh [path of the levelswap program]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/linux/levelswap}
out=$root/docs/screenshots

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$0: needs $tool (tools/install-deps.sh installs it; import: imagemagick)" >&2; exit 1; }
done

source "$root/tools/test-env.sh"
work=$(mktemp -d)
program_pid=
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  stop_test_env
  rm -rf "$work"
}
trap cleanup EXIT

start_private_display 1024x768x24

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

# A game folder in which set 5, the answer given below, is missing.
mkdir -p "$work/game/Lev" "$work/game/Lev0"
printf '1\r\n' >"$work/game/Lev/Levset.xdt"
printf '0' >"$work/game/Lev0/Levset.xdt"

mkdir -p "$out"
(cd "$work/game" && exec "$program") &
program_pid=$!

prompt=$(wait_for_window "Brik level change")
sleep 0.3  # let it draw
import -window "$prompt" "$out/linux-set-prompt.png"
xdotool windowfocus --sync "$prompt" type 5
xdotool key Return

message=$(wait_for_window "$(basename "$program")")
sleep 0.3
import -window "$message" "$out/linux-failure-message.png"
xdotool windowfocus --sync "$message" key Return

wait "$program_pid" || true
program_pid=
echo "saved $out/linux-set-prompt.png and $out/linux-failure-message.png"
