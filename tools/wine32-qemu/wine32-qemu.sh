#!/usr/bin/env bash
# 32-bit Wine on a kernel that cannot run 32-bit code, so that the tests run
# the shipped i686 LevelSwap.exe itself.
#
# Some kernels (certain virtual machines) refuse every 32-bit program: Wine's
# 32-bit loader fails with "Exec format error". Its 64-bit half still runs.
# Wine starts every 32-bit process as
#     <bindir>/wine-preloader <bindir>/wine ARGS
# where <bindir> is the folder of the running loader. A private <bindir>
# whose wine-preloader runs the 32-bit loader under qemu user emulation makes
# the 32-bit processes run emulated, while wineserver and every 64-bit
# process run natively. The prefix is a 64-bit one, whose 32-bit half
# (syswow64) is filled by 32-bit programs run the same way.
#
# Facts this rests on, measured on such a kernel:
# - qemu-user 10 (bookworm-backports) works; bookworm's 7.2 crashes as soon
#   as a Wine program has two threads, and ignores MAP_FIXED_NOREPLACE, so
#   every start takes over a minute.
# - qemu hands signal handlers a trap number of -1; trapno_fix.c mends that.
# - A crash would start winedbg, which hangs under qemu; prepare_wine in
#   tools/test-env.sh turns the debugger off in the prefix.
#
# usage:
#   wine32-qemu.sh fetch DIR    puts qemu-i386 of a working version into DIR
#                               (run by tools/install-deps.sh, as root)
#   wine32-qemu.sh loader DIR   builds the private bindir under DIR and the
#                               program DIR/wine32, which runs a 32-bit
#                               Windows program like the 32-bit wine would;
#                               fails when DIR holds no working qemu-i386
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

say() { echo "wine32-qemu: $*" >&2; }

# True when $1 is a qemu-i386 of version 8 or later.
qemu_works() {
  local major
  major=$("$1" --version 2>/dev/null | sed -n 's/^qemu-i386 version \([0-9]*\)\..*/\1/p')
  [ -n "$major" ] && [ "$major" -ge 8 ]
}

# The Debian mirror this machine's apt already uses for bookworm, so that no
# host is named here.
bookworm_mirror() {
  local uri=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '/^URIs:/ { u = $2 } /^Suites:/ && / bookworm( |$)/ { print u; exit }' \
      /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" && / bookworm / { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' \
      /etc/apt/sources.list)
  fi
  [ -n "$uri" ] || { say "no bookworm source in this machine's apt lists"; return 1; }
  echo "$uri"
}

# qemu-user from bookworm-backports, through a private apt list and cache:
# the machine's own apt sources and packages stay as they are. Only the
# static qemu-i386 is kept (the package holds every architecture).
fetch_qemu() {
  local dir=$1 apt_dir mirror
  mkdir -p "$dir"
  qemu_works "$dir/qemu-i386" && return 0
  apt_dir=$(mktemp -d)
  trap 'rm -rf "$apt_dir"' RETURN
  mirror=$(bookworm_mirror)
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/deb" "$apt_dir/unpacked"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm-backports main" \
    >"$apt_dir/sources.list"
  local apt=(apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir" -o APT::Sandbox::User=root)
  say "fetching qemu-user from bookworm-backports"
  "${apt[@]}" update -qq >&2
  (cd "$apt_dir/deb" && "${apt[@]}" download -qq qemu-user/bookworm-backports >&2)
  dpkg-deb -x "$apt_dir"/deb/qemu-user_*.deb "$apt_dir/unpacked"
  cp "$apt_dir/unpacked/usr/bin/qemu-i386" "$dir/qemu-i386"
  qemu_works "$dir/qemu-i386" || { say "the fetched qemu-i386 does not run"; return 1; }
  say "$("$dir/qemu-i386" --version | head -1)"
}

# The private bindir. Copies, not links, of the loaders: Wine takes its
# bindir from the real path of the running program. Its data and its DLLs
# are found relative to the bindir, hence the links beside it.
build_loader() {
  local dir=$1 qemu=$1/qemu-i386 bin=$1/lib/wine
  qemu_works "$qemu" || { say "no working qemu-i386 in $dir (tools/install-deps.sh fetches it)"; return 1; }
  [ -x /usr/lib/wine/wine ] && [ -x /usr/lib/wine/wine64 ] || { say "Wine is not installed"; return 1; }
  rm -rf "$dir/lib" "$dir/share" && mkdir -p "$bin" "$dir/share"
  cp /usr/lib/wine/wine /usr/lib/wine/wine64 "$bin/"
  ln -s /usr/lib/wine/wineserver "$bin/wineserver"
  ln -s /usr/lib/i386-linux-gnu "$dir/lib/i386-linux-gnu"
  ln -s /usr/lib/x86_64-linux-gnu "$dir/lib/x86_64-linux-gnu"
  ln -s /usr/share/wine "$dir/share/wine"
  gcc -m32 -O2 -fPIC -shared -nostdlib -fno-stack-protector -fno-builtin \
    -o "$bin/trapno_fix.so" "$here/trapno_fix.c"

  cat >"$bin/wine-preloader" <<EOF
#!/bin/sh
# Wine runs "<bindir>/wine-preloader <bindir>/wine ARGS" for each 32-bit
# process: run that loader under qemu, which needs no preloader.
loader=\$1; shift
WINELOADERNOEXEC=1 exec "$qemu" -L / -E LD_PRELOAD="$bin/trapno_fix.so" "\$loader" "\$@"
EOF
  cat >"$dir/wine32" <<EOF
#!/bin/sh
# Runs a 32-bit Windows program as the 32-bit wine would: wine32 PROGRAM ARGS
exec "$bin/wine-preloader" "$bin/wine" "\$@"
EOF
  chmod +x "$bin/wine-preloader" "$dir/wine32"
}

case "${1:-}" in
  fetch) fetch_qemu "$2" ;;
  loader) build_loader "$2" ;;
  *) sed -n '2,/^set -euo/p' "$0" | sed '$d' >&2; exit 2 ;;
esac
