#!/usr/bin/env bash
# Checks that every C and C++ source of the tree is formatted as
# .clang-format says; prints each file that is not.
# usage: check_format.sh ROOT
set -euo pipefail
cd "$1"
find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
  sort -z | xargs -0 clang-format --dry-run --Werror
