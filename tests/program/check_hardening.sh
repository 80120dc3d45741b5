#!/usr/bin/env bash
# Checks that the Linux program and its dialog module keep the hardening
# the build gives them (a developer's build its own flags, the package
# Debian's from dpkg-buildflags): all relocations bound at start-up
# (BIND_NOW), then made read-only (a GNU_RELRO segment), the stack protector
# and the checked variants of the C library's calls (_FORTIFY_SOURCE) in
# use, and the program position-independent (PIE), so that neither the
# linker flags that trim the start nor a change of where the flags come from
# can drop any.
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
  symbols=$("$readelf" --dyn-syms -W "$file")
  check "$file" "stack protector" "$(grep -w '__stack_chk_fail' <<<"$symbols" || true)"
  check "$file" "checked calls" "$(grep -E ' __[a-z_]+_chk(@|$)' <<<"$symbols" | grep -v __stack_chk || true)"
done
check "$2" PIE "$("$readelf" -d "$2" | grep -E '\(FLAGS_1\).*PIE' || true)"
exit $status
