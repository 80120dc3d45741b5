#!/usr/bin/env bash
# Builds the packages into build/packages:
#   levelswap-VERSION-win32.zip   LevelSwap.exe, LevelSwap-README.txt and LevelSwap-LICENSE.txt,
#                                 for players
#   levelswap_VERSION_ARCH.deb    the Linux program, its dialog module, its
#                                 manual page, copyright and changelog,
#                                 installing into /usr
#   SHA256SUMS                    the packages' SHA-256 sums, published beside
#                                 them (sha256sum -c SHA256SUMS checks them)
# Arguments name the presets to package (default: win32 linux).
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(win32 linux)

# The packages carry the date of the newest entry of packaging/changelog,
# Debian's own rule for SOURCE_DATE_EPOCH, not the build's time: one source
# packaged twice gives the same bytes, from a git clone or a tree without
# .git (a tarball of `git archive`) alike. A SOURCE_DATE_EPOCH set
# beforehand is kept. tools/check_reproducible.sh holds to this.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  # An entry ends with " -- NAME <ADDRESS>  DATE"; the newest comes first.
  changelog_date=$(sed -n 's/^ -- .*>  //p' packaging/changelog | head -n 1)
  SOURCE_DATE_EPOCH=$(date --date="$changelog_date" +%s)
  export SOURCE_DATE_EPOCH
fi

# Files and folders that CPack makes take their modes from the umask.
umask 022

mkdir -p build/packages
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" >/dev/null
  # CPack works in a folder of its own; only the packages are kept.
  work="build/$preset/cpack"
  rm -rf "$work"
  (cd "build/$preset" && cpack -B "$PWD/cpack" >/dev/null)
  find "$work" -maxdepth 1 -type f \( -name '*.zip' -o -name '*.deb' \) \
    -exec cp {} build/packages/ \; -exec sh -c 'echo "packaged build/packages/${1##*/}"' _ {} \;
done

# The sums of every package in the folder (made now or before), zips first,
# each kind in name order, so that the same packages give the same file.
(cd build/packages && shopt -s nullglob && LC_ALL=C sha256sum -- *.zip *.deb >SHA256SUMS)
echo "summed build/packages/SHA256SUMS"
