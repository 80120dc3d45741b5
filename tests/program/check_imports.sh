#!/usr/bin/env bash
# Checks that LevelSwap.exe loads nothing at start-up but KERNEL32 and the
# system's C runtime: its own runtimes are linked in (a player's machine has
# no mingw DLLs), and the dialog DLLs are bound only when a dialog is shown.
# Usage: check_imports.sh OBJDUMP EXE
# Exit 77 (skipped) when there is no EXE: a build without the win32 preset.
set -euo pipefail
objdump=$1 exe=$2
[ -f "$exe" ] || { echo "no $exe: the win32 preset was not built"; exit 77; }
imports=$("$objdump" -p "$exe" | awk '/DLL Name:/ { print $3 }' | sort | paste -sd' ')
echo "$exe imports at start-up: $imports"
[ "$imports" = "KERNEL32.dll msvcrt.dll" ]
