#!/usr/bin/env bash
# Installs what building and testing levelswap needs, on Debian, as root (or
# through sudo). Installs only what is missing, so a second run is quick.
set -euo pipefail

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

packages=(
  cmake g++ make libgtest-dev              # native build and unit tests
  libfltk1.3-dev                           # the Linux windows
  g++-mingw-w64-i686 binutils-mingw-w64-i686  # LevelSwap.exe
  xvfb xdotool x11-utils libx11-dev        # window tests on a virtual display
  icewm openbox                            # and under real window managers
  wine wine32:i386 wine64                  # LevelSwap.exe under Wine (32-bit)
  gcc                                      # its fault fix where Wine runs under qemu
  clang libclang-rt-14-dev                 # the fuzzers: clang's libFuzzer and sanitizers
  dpkg-dev debhelper lintian               # the .deb, built by Debian's tools, and its policy check
  pkgconf                                  # where bash-completion (below) puts completions
  icoutils man-db                          # the packages' resources and manual page, read back
  clang-format                             # the style check
  strace                                   # failing system calls injected into the Linux program
  fuse3 fusefat exfat-fuse exfatprogs ntfs-3g dosfstools  # FAT, exFAT and NTFS images mounted through FUSE
  e2fsprogs mount                          # an ext2 image whose folders list no entry's type
  zsh fish bash-completion                 # the completions, in real shells (bash: with its helpers too)
  hyperfine jq time valgrind               # the bench: process timing, peak memory, instructions
  zip                                      # the Windows zip, written the same for the same files
  imagemagick                              # import, which tools/screenshots*.sh take pictures with
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  # 32-bit Wine comes from the i386 architecture.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Where the kernel cannot run 32-bit code, 32-bit Wine runs its 32-bit half
# under qemu user emulation, of a version newer than this Debian's own.
# Without it the Windows tests cannot run: tests/run_all.sh says so.
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  $SUDO bash "$(dirname "$0")/wine32-qemu/wine32-qemu.sh" fetch "$(dirname "$0")/../build/wine32-qemu" ||
    echo "install-deps.sh: no qemu for 32-bit Wine could be fetched" >&2
fi
