#!/usr/bin/env bash
# Measures levelswap and prints one table: the argument path against a
# plain C program making the same system calls, the same switch with set
# folders of 10 to 100,000 files beside a copy-based swap, the first window
# against a minimal FLTK program, the Windows build's size and imports and
# its argument path under Wine against a minimal mingw program, and the peak
# memory of each. Every figure is a median of this one run; a ratio is the
# median of the ratios taken pair by pair, the two programs of a pair run
# back to back in alternating order. Ends with a long run of the randomized
# working folder test.
#
# usage: bash bench/run.sh      (after tools/install-deps.sh)
# BENCH_ROUNDS, BENCH_WINDOW_ROUNDS, BENCH_WINE_ROUNDS and BENCH_RANDOM_CASES
# change how much is run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/bench
rounds=${BENCH_ROUNDS:-200}
window_rounds=${BENCH_WINDOW_ROUNDS:-30}
wine_rounds=${BENCH_WINE_ROUNDS:-60}
random_cases=${BENCH_RANDOM_CASES:-3000}

source tools/test-env.sh
choose_windows_build "$root"
mingw=$([ $windows_preset = win32 ] && echo i686 || echo x86_64)-w64-mingw32
for preset in linux win32 $windows_preset; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" >/dev/null
done

mkdir -p "$out"
cc -O2 -o "$out/timerun" bench/timerun.c
cc -O2 -o "$out/reference_switch" bench/reference_switch.c
cc -O2 -o "$out/first_window" bench/first_window.c -lX11
c++ -O2 -o "$out/minimal_window" bench/minimal_window.cpp -lfltk
"$mingw-gcc" -O2 -mwindows -o "$out/reference_switch.exe" bench/reference_switch_win.c
"$mingw-gcc" -O2 -mwindows -o "$out/minimal_window.exe" bench/minimal_window_win.c

levelswap=$root/build/linux/levelswap
levelswap_exe=$root/build/$windows_preset/LevelSwap.exe
work=$(mktemp -d)
cleanup() {
  stop_test_env
  rm -rf "$work"
}
trap cleanup EXIT

# A game folder: set 1 active in Lev, set 2 parked in Lev2, each holding
# FILES empty level files.
make_game() {
  local folder=$1 files=$2
  mkdir -p "$folder/Lev" "$folder/Lev2"
  printf '1\r\n' >"$folder/Lev/Levset.xdt"
  printf '2\r\n' >"$folder/Lev2/Levset.xdt"
  for name in Lev Lev2; do
    (cd "$folder/$name" && seq -f 'level%06g.lev' 1 "$files" | xargs touch)
  done
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { awk -v c="$1" '{ print $c }' "$2" | median; }
ms() { awk -v us="$1" 'BEGIN { printf "%.2f ms", us / 1000 }'; }
mib() { awk -v kib="$1" 'BEGIN { printf "%.1f MiB", kib / 1024 }'; }
ratio() { awk -v r="$1" 'BEGIN { printf "%.2f", r }'; }
verdict() { awk -v r="$1" -v limit="$2" 'BEGIN { print (r <= limit) ? "met" : "NOT met" }'; }

# Runs "timerun" commands A and B (arrays a and b, each ending in its set
# argument's place) ROUNDS times, switching both between sets 2 and 1, A
# first in odd rounds and B first in even ones. Writes one line per round:
# "A_us B_us A/B A_kib B_kib" to the file named last.
run_pairs() {
  local rounds=$1 measure=$2 results=$3 i wanted line_a line_b
  : >"$results"
  for ((i = 1; i <= rounds; i++)); do
    wanted=$((i % 2 ? 2 : 1))
    if ((i % 2)); then
      line_a=$("$measure" "${a[@]}" $wanted); line_b=$("$measure" "${b[@]}" $wanted)
    else
      line_b=$("$measure" "${b[@]}" $wanted); line_a=$("$measure" "${a[@]}" $wanted)
    fi
    read -r ta ka ca <<<"$line_a"
    read -r tb kb cb <<<"$line_b"
    if [ "${ca:-0}" != 0 ] || [ "${cb:-0}" != 0 ]; then
      echo "a run failed: [$line_a] [$line_b]" >&2
      exit 1
    fi
    echo "$ta $tb $(awk -v x="$ta" -v y="$tb" 'BEGIN { print x / y }') $ka $kb" >>"$results"
  done
}

rows=()
row() { rows+=("$(printf '| %s | %s | %s | %s | %s | %s |' "$@")"); }

# 1. The argument path on Linux.
make_game "$work/native" 10
make_game "$work/reference" 10
a=("$work/native" "$levelswap")
b=("$work/reference" "$out/reference_switch")
run_pairs "$rounds" "$out/timerun" "$work/argument.txt"
argument_ratio=$(column_median 3 "$work/argument.txt")
row "Argument path, Linux ($rounds pairs)" "$(ms "$(column_median 1 "$work/argument.txt")")" \
    "$(ms "$(column_median 2 "$work/argument.txt")") (plain C, same calls)" \
    "$(ratio "$argument_ratio")" "≤ 1.15" "$(verdict "$argument_ratio" 1.15)"

# 2. Scale: the same switch with 10, 1,000 and 100,000 files per set folder,
# the sizes taken in turn within each round; then a copy-based swap.
sizes=(10 1000 100000)
for files in "${sizes[@]}"; do make_game "$work/scale-$files" "$files"; done
for ((i = 1; i <= rounds; i++)); do
  for files in "${sizes[@]}"; do
    "$out/timerun" "$work/scale-$files" "$levelswap" $((i % 2 ? 2 : 1)) >>"$work/scale-$files.txt"
  done
done
declare -A scale
for files in "${sizes[@]}"; do scale[$files]=$(column_median 1 "$work/scale-$files.txt"); done
flatness=$(awk -v lo="${scale[10]}" -v hi="${scale[100000]}" -v mid="${scale[1000]}" \
  'BEGIN { max = lo; min = lo; if (mid > max) max = mid; if (hi > max) max = hi;
           if (mid < min) min = mid; if (hi < min) min = hi; print max / min }')

copy_swap='cp -a Lev Lev1 && rm -rf Lev && cp -a Lev2 Lev && rm -rf Lev2 &&
           cp -a Lev Lev2 && rm -rf Lev && cp -a Lev1 Lev && rm -rf Lev1'
declare -A copy
for files in "${sizes[@]}"; do
  make_game "$work/copy-$files" "$files"
  copy_rounds=$((files >= 100000 ? 3 : 9))
  for ((i = 1; i <= copy_rounds; i++)); do
    "$out/timerun" "$work/copy-$files" /bin/sh -c "$copy_swap" >>"$work/copy-$files.txt"
  done
  # Each command switches there and back: half of it is one switch.
  copy[$files]=$(awk '{ print $1 / 2 }' "$work/copy-$files.txt" | median)
done
for files in "${sizes[@]}"; do
  row "Switch, $files files per set ($rounds runs)" "$(ms "${scale[$files]}")" \
      "$(ms "${copy[$files]}") (cp -a and rm -rf)" \
      "$([ "$files" = 100000 ] && echo "largest/smallest $(ratio "$flatness")" || echo "")" \
      "$([ "$files" = 100000 ] && echo "≤ 1.2" || echo "")" \
      "$([ "$files" = 100000 ] && verdict "$flatness" 1.2 || echo "")"
done

# 3. The first window on a private virtual display: start to the set prompt
# being mapped, against a minimal FLTK program showing one window.
start_private_display
make_game "$work/window" 10
a=("$work/window" "$levelswap")
b=("$work/window" "$out/minimal_window")
# The prompt is asked before anything is read or renamed, and the run is
# ended while it shows, so the folder stays as it is; no set argument here.
first_window() { "$out/first_window" "${@:1:$#-1}"; }
run_pairs "$window_rounds" first_window "$work/window.txt"
window_ratio=$(column_median 3 "$work/window.txt")
row "First window, Linux on Xvfb ($window_rounds pairs)" "$(ms "$(column_median 1 "$work/window.txt")")" \
    "$(ms "$(column_median 2 "$work/window.txt")") (minimal FLTK)" \
    "$(ratio "$window_ratio")" "≤ 1.2" "$(verdict "$window_ratio" 1.2)"
display=$DISPLAY
unset DISPLAY

# 4. The Windows build: size and imports of the shipping 32-bit program, and
# the argument path under Wine with a persistent wineserver.
exe32=$root/build/win32/LevelSwap.exe
imports=$(i686-w64-mingw32-objdump -p "$exe32" | awk '/DLL Name/ { print $3 }' | paste -sd' ')
i686-w64-mingw32-strip -o "$out/LevelSwap-stripped.exe" "$exe32"
row "LevelSwap.exe size (win32)" \
    "$(stat -c %s "$exe32") bytes; $(stat -c %s "$out/LevelSwap-stripped.exe") without debug information" \
    "imports: $imports" "" "" ""

prepare_wine "$root"
make_game "$work/wine-native" 10
make_game "$work/wine-reference" 10
a=("$work/wine-native" "$wine_loader" "$levelswap_exe")
b=("$work/wine-reference" "$wine_loader" "$out/reference_switch.exe")
"$out/timerun" "$work/wine-native" "$wine_loader" "$levelswap_exe" 2 >/dev/null   # warm-up
"$out/timerun" "$work/wine-native" "$wine_loader" "$levelswap_exe" 1 >/dev/null
run_pairs "$wine_rounds" "$out/timerun" "$work/wine.txt"
wine_ratio=$(column_median 3 "$work/wine.txt")
row "Argument path, Wine, $windows_preset build ($wine_rounds pairs)" \
    "$(ms "$(column_median 1 "$work/wine.txt")")" \
    "$(ms "$(column_median 2 "$work/wine.txt")") (plain mingw C, same calls)" \
    "$(ratio "$wine_ratio")" "≤ 1.3" "$(verdict "$wine_ratio" 1.3)"

# The first window under Wine: start to the set prompt on screen, against a
# minimal mingw program showing one message box. The run is ended while the
# prompt shows, before anything is read or renamed. Wine's desktop keeps the
# display its first program had (none, above), so its server starts again.
wineserver -k && wineserver -w
export DISPLAY=$display
prepare_wine "$root"
a=("$work/wine-native" "$wine_loader" "$levelswap_exe")
b=("$work/wine-native" "$wine_loader" "$out/minimal_window.exe")
wine_first_window() { "$out/first_window" -o "${@:1:$#-1}"; }
wine_first_window "${a[@]}" 0 >/dev/null   # warm-up: the display driver's first start
run_pairs "$window_rounds" wine_first_window "$work/wine-window.txt"
wine_window_ratio=$(column_median 3 "$work/wine-window.txt")
row "First window, Wine, $windows_preset build, on Xvfb ($window_rounds pairs)" \
    "$(ms "$(column_median 1 "$work/wine-window.txt")")" \
    "$(ms "$(column_median 2 "$work/wine-window.txt")") (mingw C, one message box)" \
    "$(ratio "$wine_window_ratio")" "" ""
unset DISPLAY

# 5. Peak memory (maximum resident set) of the runs above.
row "Peak memory, argument path, Linux" "$(mib "$(column_median 4 "$work/argument.txt")")" \
    "$(mib "$(column_median 5 "$work/argument.txt")")" "" "" ""
row "Peak memory, first window, Linux" "$(mib "$(column_median 4 "$work/window.txt")")" \
    "$(mib "$(column_median 5 "$work/window.txt")")" "" "" ""
row "Peak memory, argument path, Wine (Wine included)" "$(mib "$(column_median 4 "$work/wine.txt")")" \
    "$(mib "$(column_median 5 "$work/wine.txt")")" "" "" ""

echo
echo "| Measure | levelswap | reference | median ratio | target | |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
echo

# A long run of the randomized working folders, from seeds CI does not use.
seed=${BENCH_RANDOM_SEED:-1}
echo "Randomized working folders: $random_cases cases from seed $seed"
LEVELSWAP_RANDOM_CASES=$random_cases LEVELSWAP_RANDOM_SEED=$seed \
  "$root/build/linux/random_folders_tests" --gtest_filter='RandomFolders.Native*' --gtest_brief=1
