#!/usr/bin/env bash
# Checks how the sources include each other, so the folders keep their roles:
# - the program's folders form layers, each including only its own folder and
#   those before it, in the order the top-level CMakeLists.txt gives them;
# - the first layer (levelsets/), the core, includes the C++ standard library and nothing of
#   an operating system or toolkit (no <name.h>, no <dir/name>);
# - the program's folders include their headers from the repository's root
#   ("levelsets/set_numbers.h"), so an include says which layer it reaches;
# - <windows.h> is included by platform/windows_api.h alone;
# - no header includes itself through others.
# usage: check_include_layers.sh ROOT LAYER...   (LAYER... lowest first, as
#   CMakeLists.txt's LEVELSWAP_LAYERS; prints each fault; exit 1 if any)
set -euo pipefail
cd "$1"
shift

layers=("$@")
rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo ""
}

faults=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r file; do
  folder=${file%%/*}
  own_rank=$(rank "$folder")
  while IFS= read -r line; do
    name=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$line")
    if [[ $line == *'<'* ]]; then
      if [[ ${name,,} == windows.h && $file != platform/windows_api.h ]]; then
        fault "$file: includes <windows.h>; include platform/windows_api.h instead"
      elif [[ $folder == "${layers[0]}" && ( $name == *.* || $name == */* ) ]]; then
        fault "$file: the core includes the system header <$name>"
      fi
      continue
    fi
    [ -f "$name" ] && echo "$file $name" >>"$edges"
    [ -n "$own_rank" ] || continue
    if [[ $name != */* ]]; then
      fault "$file: includes \"$name\" not from the repository's root"
      continue
    fi
    target_rank=$(rank "${name%%/*}")
    if [ -z "$target_rank" ] || [ "$target_rank" -gt "$own_rank" ]; then
      fault "$file: includes \"$name\", which is not below $folder/"
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "${layers[@]}" tests -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) | sort)

if ! tsort "$edges" >/dev/null 2>&1; then
  fault "the includes form a loop: $(tsort "$edges" 2>&1 >/dev/null | tr '\n' ' ')"
fi

[ "$faults" -eq 0 ] && echo "includes keep their layers"
[ "$faults" -eq 0 ]
