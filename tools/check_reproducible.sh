#!/usr/bin/env bash
# Packages this tree a second time, from a `git archive` of it (a source
# tree without .git, as a tarball gives) in a folder of another name, built
# minutes later under another umask, time zone and locale, and compares the
# .deb and the zip byte for byte with those tools/package.sh made here, and
# their SHA256SUMS: one source must give the same packages wherever,
# whenever and by whomever it is built, with or without git.
# Usage: tools/check_reproducible.sh [FOLDER]
#   FOLDER holds the packages to compare (default: $LEVELSWAP_PACKAGES, as
#   tests/run_all.sh sets it); exits 77 when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

packages=${1:-${LEVELSWAP_PACKAGES:-}}
if [ -z "$packages" ]; then
  echo "$0: no packages to compare: run tools/package.sh, then give build/packages" >&2
  exit 77
fi
packages=$(cd "$packages" && pwd)

copy=$(mktemp -d "${TMPDIR:-/tmp}/levelswap-again.XXXXXX")
trap 'rm -rf "$copy"' EXIT

# The commit, and whatever has changed in the tree since (CI's clean clone
# has nothing there), so that a tree being worked on compares like with like.
git archive HEAD | tar -x -C "$copy"
while IFS= read -r -d '' file; do
  if [ -e "$file" ] || [ -L "$file" ]; then
    cp -P --parents -- "$file" "$copy/"
  else
    rm -f -- "$copy/$file"
  fi
done < <(git ls-files -z --modified --others --exclude-standard)

(cd "$copy" && umask 077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8 \
  bash tools/package.sh win32 linux)

status=0
if [ ! -f "$copy/build/packages/SHA256SUMS" ]; then
  echo "MISSING: SHA256SUMS, which tools/package.sh publishes beside the packages" >&2
  status=1
fi
for again in "$copy"/build/packages/*; do
  name=${again##*/}
  if [ ! -f "$packages/$name" ]; then
    echo "MISSING: $packages/$name, which the second build made" >&2
    status=1
    continue
  fi
  first=$(sha256sum <"$packages/$name")
  second=$(sha256sum <"$again")
  if [ "$first" = "$second" ]; then
    echo "same: $name ${first%% *}"
  else
    mkdir -p build/packages-again
    cp "$again" build/packages-again/
    echo "DIFFERENT: $name: ${first%% *} in $packages," \
      "${second%% *} built again in another folder, kept as build/packages-again/$name" >&2
    status=1
  fi
done
exit $status
