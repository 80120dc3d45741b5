#!/usr/bin/env bash
# Builds both programs and runs every test: the unit tests, the end-to-end
# scenarios against build/linux/levelswap and, under Wine, against
# LevelSwap.exe, and the dialog tests, all on a private virtual display.
# Extra arguments go to ctest (for instance -R e2e, or -L gui).
# The Windows tests run the shipped build/win32/LevelSwap.exe under 32-bit
# Wine; where that cannot be set up the run fails, unless
# LEVELSWAP_SKIP_WINDOWS=1 lets it go on without them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/install-deps.sh

source tools/test-env.sh
untested_windows() {
  echo "WARNING: THE SHIPPED LevelSwap.exe WAS NOT TESTED: no 32-bit Wine could be set up" \
    "here (LEVELSWAP_SKIP_WINDOWS=1), so every test of it under Wine was skipped." >&2
}
if choose_wine "$root"; then
  echo "The Windows tests run build/win32/LevelSwap.exe under $wine_way."
elif [ "${LEVELSWAP_SKIP_WINDOWS:-}" = 1 ]; then
  untested_windows
else
  echo "$0: no 32-bit Wine can be set up here, neither itself nor under qemu" \
    "(tools/install-deps.sh installs both), so the shipped LevelSwap.exe cannot be" \
    "tested. LEVELSWAP_SKIP_WINDOWS=1 runs the other tests without it." >&2
  exit 1
fi

for preset in win32 linux; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

# The packages, which the package tests install and run.
bash tools/package.sh linux win32
export LEVELSWAP_PACKAGES="$root/build/packages"

trap stop_test_env EXIT
start_private_display
# The exe as a file is checked in any case; it is run only under Wine.
export LEVELSWAP_WINDOWS_BUILD="$root/build/win32"
if [ -n "${wine_loader:-}" ]; then
  prepare_wine "$root"
  export LEVELSWAP_WINE="$wine_loader"
else
  trap 'stop_test_env; untested_windows' EXIT
fi
prepare_window_manager_tests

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
