#!/usr/bin/env bash
# Installs what is missing, builds both programs, and switches the level set
# of a copy of the sample game folder, showing the folder before and after.
# The repository's own sample stays as it is; the copy is left in
# build/try/game to look at, and made afresh on each run.
set -euo pipefail
cd "$(dirname "$0")"

bash tools/install-deps.sh
for preset in linux win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

game=build/try/game
rm -rf "$game"
mkdir -p "$(dirname "$game")"
cp -r sample/game "$game"
show() { for d in "$game"/Lev*; do printf '  %-5s holds set %s\n' "$(basename "$d")" "$(head -c 3 "$d/Levset.xdt" | tr -d '\r\n')"; done; }

echo "Sample game folder $game before:"
show
status=0
(cd "$game" && "$OLDPWD/build/linux/levelswap" 2) || status=$?
echo "after 'levelswap 2' (exit code $status):"
show
echo "Built: build/linux/levelswap and build/win32/LevelSwap.exe"
echo "The switched copy stays in $game; the next run makes it afresh."
exit "$status"
