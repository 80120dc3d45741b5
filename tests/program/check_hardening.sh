#!/usr/bin/env bash
# Checks that the Linux program and its dialog module keep the hardening
# the build gives them: all relocations bound at start-up (BIND_NOW), then
# made read-only (a GNU_RELRO segment), and the program position-independent
# (PIE), so that the linker flags that trim the start cannot drop any.
# Usage: check_hardening.sh READELF PROGRAM MODULE
set -euo pipefail
readelf=$1
status=0
check() {
  local file=$1 what=$2 found=$3
  if [ -n "$found" ]; then echo "$file: $what"; else echo "$file: no $what"; status=1; fi
}
for file in "$2" "$3"; do
  dynamic=$("$readelf" -d "$file")
  check "$file" BIND_NOW "$(grep -E '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || true)"
  check "$file" GNU_RELRO "$("$readelf" -lW "$file" | grep GNU_RELRO || true)"
done
check "$2" PIE "$("$readelf" -d "$2" | grep -E '\(FLAGS_1\).*PIE' || true)"
exit $status
