#!/usr/bin/env bash
# Checks that no source file calls, through others or directly, back into a
# file that calls it: in the graph "file A uses a function or object defined
# in file B", read from the object files' symbols, there is no loop. Weak
# definitions (inline functions, templates, vtables) belong to no one file
# and are left out. The include check cannot see such a circle: a header
# declares the functions of a file above the one that includes it.
# usage: check_call_circles.sh NM OBJECT...   (prints the loop; exit 1 if any)
set -euo pipefail
nm=$1
shift

# Each object's name from its source's path (…/ui.dir/ui/terminal_posix.cpp.o).
source_of() {
  local name=${1#*.dir/}
  echo "${name%.o}"
}

defined=$(mktemp)
used=$(mktemp)
trap 'rm -f "$defined" "$used"' EXIT
for object in "$@"; do
  source=$(source_of "$object")
  # nm -P: NAME TYPE VALUE SIZE; upper-case types are global, U is undefined.
  "$nm" -P "$object" | awk -v file="$source" '$2 ~ /^[TDBRG]$/ { print $1, file }' >>"$defined"
  "$nm" -P --undefined-only "$object" | awk -v file="$source" '{ print $1, file }' >>"$used"
done

# "USER DEFINER" for each symbol a file uses that another file defines.
edges=$(join <(sort -u "$used") <(sort -u "$defined") | awk '$2 != $3 { print $2, $3 }' | sort -u)
# tsort names the files of each loop it finds, one a line after its notice.
if ! loop=$(tsort <<<"$edges" 2>&1 >/dev/null) || [ -n "$loop" ]; then
  echo "the files call each other in a circle:" \
    $(grep -v 'input contains a loop' <<<"$loop" | sed 's/^tsort: //')
  exit 1
fi
echo "calls between files go one way"
