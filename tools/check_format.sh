#!/usr/bin/env bash
# Checks that every C and C++ source of the tree is formatted as
# .clang-format says; prints each file that is not, and fails if any is not.
# usage: check_format.sh [ROOT]   (the tree to check, below it build/ left
#   out; by default the repository this script is in)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
  sort -z | xargs -0 clang-format --dry-run --Werror
