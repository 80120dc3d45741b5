#!/usr/bin/env bash
# Builds both programs and runs every test: the unit tests, the end-to-end
# scenarios against build/linux/levelswap and, under Wine, against
# LevelSwap.exe, and the window tests, all on a private virtual display.
# Extra arguments go to ctest (for instance -R e2e, or -L gui).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/install-deps.sh

# LevelSwap.exe is a 32-bit program. Some kernels (certain virtual machines)
# cannot run 32-bit code at all, and 32-bit Wine with them; there its 64-bit
# twin, built from the same sources, is what runs under Wine.
if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  windows_preset=win32 wine_loader=/usr/lib/wine/wine
else
  echo "note: this kernel cannot run 32-bit programs;" \
       "the Windows tests run the 64-bit twin of LevelSwap.exe under 64-bit Wine"
  windows_preset=win64 wine_loader=/usr/lib/wine/wine64
fi

for preset in win32 $([ $windows_preset = win64 ] && echo win64) linux; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

# The packages, which the package tests install and run; where 32-bit
# programs cannot run, the zip of the twin is the one run under Wine.
bash tools/package.sh win32 linux $([ $windows_preset = win64 ] && echo win64)
export LEVELSWAP_PACKAGES="$root/build/packages"

cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# A virtual display of our own. -noreset keeps it up between clients, so a
# program connecting just as another leaves is not refused.
display_file=$(mktemp)
Xvfb -noreset -screen 0 1280x1024x24 -displayfd 1 >"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$display_file")"
rm -f "$display_file"

export WINEPREFIX="$root/build/wineprefix-$windows_preset" WINEDEBUG=-all
export WINEARCH=$windows_preset WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix (slow the first time)..."
  "$wine_loader" wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# A persistent server spares every Wine start its own server start-up.
wineserver -p
# There is no window manager on the virtual display: Wine then frames its
# windows itself, and does not wait seconds for a window manager to take
# each hidden window away.
if ! grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg"; then
  "$wine_loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
fi

export LEVELSWAP_WINE="$wine_loader"
export LEVELSWAP_WINDOWS_BUILD="$root/build/$windows_preset"
ctest --preset linux "$@"

# A whole run (no arguments) checks more: the native program and its tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, leaving out the
# window tests (FLTK and X are not instrumented, and they are the slow ones)
# and the Windows program, which no sanitizer sees; then each fuzzer for
# LEVELSWAP_FUZZ_SECONDS (20 by default).
if [ $# -eq 0 ]; then
  cmake --preset linux-asan >/dev/null
  cmake --build --preset linux-asan
  env -u LEVELSWAP_WINE -u LEVELSWAP_WINDOWS_BUILD ctest --preset linux-asan
  cmake --preset linux-fuzz -DLEVELSWAP_FUZZ_SECONDS="${LEVELSWAP_FUZZ_SECONDS:-20}" >/dev/null
  cmake --build --preset linux-fuzz
  ctest --preset linux-fuzz
fi
