#!/usr/bin/env bash
# Checks that LevelSwap.exe imports nothing but DLLs that every Windows has:
# its C and C++ runtimes are linked in, since a player's machine has no
# libstdc++-6.dll or libgcc_s_dw2-1.dll.
# Usage: check_imports.sh OBJDUMP, with LEVELSWAP_WINDOWS_BUILD naming the
# folder of the LevelSwap.exe to check; exit 77 (skipped) when none is named.
set -euo pipefail
objdump=$1
[ -n "${LEVELSWAP_WINDOWS_BUILD:-}" ] || { echo "no Windows build named"; exit 77; }
exe=$LEVELSWAP_WINDOWS_BUILD/LevelSwap.exe
imports=$("$objdump" -p "$exe" | awk '/DLL Name:/ { print $3 }' | sort)
echo "$exe imports:" $imports
status=0
for dll in $imports; do
  case ${dll,,} in
    kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll) ;;
    *) echo "not a DLL every Windows has: $dll"; status=1 ;;
  esac
done
exit $status
