#!/usr/bin/env bash
# Whether a switch's rename can replace another program's folder: RUNS
# switches from set 1 to set 2, each parking Lev as Lev1, beside
# bench/parking_racer.c (RACERS of them) making and removing an empty Lev1
# all the while, each switch followed by one back to set 1. On ext4 (a folder of the
# system's temporary folder, whose file system the table names), where the
# kernel refuses to replace, and on an NTFS image mounted through ntfs-3g,
# which answers EINVAL to the kernel's no-replace rename, so that the
# program's own way round is what is raced. Needs root, /dev/fuse and
# ntfs-3g for the second row; it is left out, saying why, without them.
#
# A row counts the switches that parked set 1 (exit 0) and those refused
# because the racer's Lev1 stood there (exit 11); the folders the racer made
# and those of them that a switch replaced; and the runs after which a set
# or a file of one was lost. Nothing is replaced and nothing is lost, or the
# script exits 1.
#
# usage: bash bench/rename_race.sh [--careless] [RUNS] [PROGRAM]
#   RUNS     2000 unless told
#   PROGRAM  build/linux/levelswap unless told (another build to compare)
#   --careless  the racer removes any empty Lev1, also one it did not make
#   RACERS=N    racers at once (1 unless told; not with --careless)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
racer_mode=()
if [ "${1:-}" = --careless ]; then
  racer_mode=(-careless)
  shift
fi
# Careless racers remove each other's folders too, which no count could
# tell from a switch's doing.
if [ ${#racer_mode[@]} -gt 0 ] && [ "${RACERS:-1}" != 1 ]; then
  echo "$0: --careless races one racer only" >&2
  exit 2
fi
runs=${1:-2000}
program=$(realpath "${2:-build/linux/levelswap}")
[ -x "$program" ] || { echo "$0: no program at $program (build it first)" >&2; exit 2; }

work=$(mktemp -d)
mounted=()
cleanup() {
  local point
  for point in "${mounted[@]}"; do fusermount -u "$point" 2>/dev/null || umount "$point" || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o "$work/parking_racer" bench/parking_racer.c

# One set folder, its marker line ending in CR LF as the game writes it.
make_set() {
  mkdir "$1"
  printf '%s\r\n' "$2" >"$1/Levset.xdt"
  printf 'levels of set %s\n' "$2" >"$1/levels.dat"
}

# Both sets whole, each once: in Lev and in its parking place.
sets_whole() {
  local set found
  for set in 1 2; do
    found=0
    for folder in Lev Lev1 Lev2; do
      [ -f "$folder/Levset.xdt" ] && [ "$(head -c 1 "$folder/Levset.xdt")" = "$set" ] &&
        [ "$(cat "$folder/levels.dat")" = "levels of set $set" ] && found=$((found + 1))
    done
    [ "$found" = 1 ] || return 1
  done
}

# Races RUNS switches in the folder $2, and prints the row named $1.
race() {
  local name=$1 game=$2 parked=0 refused=0 lost=0 code run
  mkdir -p "$game"
  cd "$game"
  make_set Lev 1
  make_set Lev2 2
  local racers=() i
  for ((i = 0; i < ${RACERS:-1}; i++)); do
    "$work/parking_racer" "${racer_mode[@]}" Lev1 >"$work/racer$i.out" &
    racers+=($!)
  done
  for ((run = 0; run < runs; run++)); do
    code=0
    "$program" 2 </dev/null 2>>"$work/said" || code=$?
    case $code in
      0) parked=$((parked + 1)) ;;
      11) refused=$((refused + 1)) ;;
      *) echo "$0: run $run ended with $code" >&2 ;;
    esac
    sets_whole || lost=$((lost + 1))
    # Back to set 1, if it was switched; Lev1 is the folder moved now.
    if [ $code = 0 ]; then
      "$program" 1 </dev/null 2>>"$work/said" || echo "$0: the way back ended with $?" >&2
      sets_whole || lost=$((lost + 1))
    fi
  done
  kill -TERM "${racers[@]}"
  wait "${racers[@]}"
  cd "$root"
  local made=0 replaced=0 counts
  for ((i = 0; i < ${#racers[@]}; i++)); do
    read -r -a counts <"$work/racer$i.out"
    made=$((made + counts[1])) replaced=$((replaced + counts[3]))
  done
  echo "| $name | $runs | $parked | $refused | $made | $replaced | $lost |"
  [ "$replaced" = 0 ] && [ "$lost" = 0 ]
}

echo "| file system | switches | parked | refused, Lev1 taken | racer's folders | replaced | lost |"
echo "|---|---|---|---|---|---|---|"
failed=0
race "$(findmnt -n -o FSTYPE -T "$work") (temporary folder)" "$work/local" || failed=1
if [ "$(id -u)" != 0 ] || [ ! -c /dev/fuse ] || ! command -v ntfs-3g >/dev/null; then
  echo "| ntfs-3g | left out: it needs root, /dev/fuse and ntfs-3g | | | | | |"
else
  truncate -s 64M "$work/ntfs.img"
  mkntfs -F -q -Q "$work/ntfs.img" >/dev/null 2>&1
  mkdir "$work/ntfs"
  ntfs-3g "$work/ntfs.img" "$work/ntfs"
  mounted+=("$work/ntfs")
  race "ntfs-3g" "$work/ntfs/game" || failed=1
fi
exit $failed
