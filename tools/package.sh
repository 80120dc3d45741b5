#!/usr/bin/env bash
# Builds the packages into build/packages:
#   levelswap-VERSION-win32.zip   LevelSwap.exe, LevelSwap-README.txt and LevelSwap-LICENSE.txt,
#                                 for players, written by packaging/write_zip.cmake
#   levelswap_VERSION_ARCH.deb    the Linux program, its dialog module, its
#                                 manual page, completions, copyright and
#                                 changelog, installing into /usr, made by
#                                 dpkg-buildpackage and debhelper from debian/
#   SHA256SUMS                    the packages' SHA-256 sums, published beside
#                                 them (sha256sum -c SHA256SUMS checks them)
# dpkg-buildpackage builds in a copy of the tree, build/debian/levelswap, and
# leaves beside it what it makes: the source package (.dsc, .tar.xz), the
# .deb and its -dbgsym, the .buildinfo and the .changes that lists them all.
# Arguments name the presets to package (default: win32 linux).
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(win32 linux)

# The packages carry the date of the newest entry of debian/changelog,
# Debian's own rule for SOURCE_DATE_EPOCH (dpkg-buildpackage's too), not the
# build's time: one source packaged twice gives the same bytes, from a git
# clone or a tree without .git (a tarball of `git archive`) alike. A
# SOURCE_DATE_EPOCH set beforehand is kept. tools/check_reproducible.sh
# holds to this.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
  export SOURCE_DATE_EPOCH
fi

# Files and folders that CPack makes take their modes from the umask.
umask 022

# The .deb, built by Debian's tools in a copy of the tree, as a source
# package unpacks (no build/, no .git), so that the tree stays as it was.
package_linux() {
  local work=build/debian
  rm -rf "$work"
  mkdir -p "$work/levelswap"
  tar -c --exclude=./build --exclude=./.git . | tar -x -C "$work/levelswap"
  (cd "$work/levelswap" && dpkg-buildpackage --no-sign >../build.log 2>&1) || {
    tail -n 40 "$work/build.log" >&2
    echo "$0: dpkg-buildpackage failed; its whole output is in $work/build.log" >&2
    return 1
  }
  # Not the -dbgsym package of the debug information, which is not published.
  local deb
  for deb in "$work"/*.deb; do
    [[ $deb == *-dbgsym_* ]] && continue
    cp "$deb" build/packages/
    echo "packaged build/packages/${deb##*/}"
  done
}

# The zip: CPack stages the install in a folder of its own, write_zip.cmake
# zips it; only the zip is kept.
package_win32() {
  cmake --preset win32 >/dev/null
  cmake --build --preset win32 >/dev/null
  local work=build/win32/cpack
  rm -rf "$work"
  (cd build/win32 && cpack -B "$PWD/cpack" >/dev/null)
  find "$work" -maxdepth 1 -type f -name '*.zip' \
    -exec cp {} build/packages/ \; -exec sh -c 'echo "packaged build/packages/${1##*/}"' _ {} \;
}

mkdir -p build/packages
for preset in "${presets[@]}"; do
  "package_$preset"
done

# The sums of every package in the folder (made now or before), zips first,
# each kind in name order, so that the same packages give the same file.
(cd build/packages && shopt -s nullglob && LC_ALL=C sha256sum -- *.zip *.deb >SHA256SUMS)
echo "summed build/packages/SHA256SUMS"
