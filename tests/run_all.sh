#!/usr/bin/env bash
# Builds both programs and runs every test: the unit tests, the end-to-end
# scenarios against build/linux/levelswap and, under Wine, against
# LevelSwap.exe, and the dialog tests, all on a private virtual display.
# Extra arguments go to ctest (for instance -R e2e, or -L gui).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/install-deps.sh

source tools/test-env.sh
choose_windows_build "$root"
echo "The Windows tests run build/$windows_preset/LevelSwap.exe under $wine_way."
if [ "$windows_preset" != win32 ]; then
  echo "WARNING: the shipped 32-bit LevelSwap.exe is not run by these tests" >&2
fi

# The Windows build the tests run is win32, the shipped program, unless
# 32-bit Wine cannot be set up at all (see choose_windows_build).
for preset in $(printf '%s\n' win32 "$windows_preset" | sort -u) linux; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

# The packages, which the package tests install and run: the zip of the
# build the Windows tests run is the one run under Wine.
bash tools/package.sh linux $(printf '%s\n' win32 "$windows_preset" | sort -u)
export LEVELSWAP_PACKAGES="$root/build/packages"

trap stop_test_env EXIT
start_private_display
prepare_wine "$root"
prepare_window_manager_tests

export LEVELSWAP_WINE="$wine_loader"
export LEVELSWAP_WINDOWS_BUILD="$root/build/$windows_preset"
ctest --preset linux "$@"

# A whole run (no arguments) checks more: the native program and its tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, leaving out the
# dialog tests (FLTK and X are not instrumented, and they are the slow ones)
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
