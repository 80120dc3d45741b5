#!/usr/bin/env bash
# Measures levelswap and writes one Markdown table to build/bench/benchmark.md:
# the argument path against a plain C program making the same system calls,
# in game folders of 10 and 100,000 other entries; --list of 256 sets
# against a C program making the same safe reads; the terminal question
# against a C program asking it after reading the folder and Lev's marker; a Tab of the
# bash completion among 100,000 entries against one glob; the system calls
# (strace) and instructions (callgrind) of the argument path and --list
# against their floors; the same switch with set folders of 10 to 100,000
# files beside a copy-based swap, the first window against a minimal FLTK
# program, LevelSwap.exe's size and imports, its argument path under 32-bit
# Wine against a bare mingw program importing USER32 and GDI32 as every
# program with windows does, its first window against a message box, and
# the peak memory of each.
#
# hyperfine times whole processes, each timed run preceded by an untimed
# reset of the game folder; the commands compared take turns in rounds. On
# Linux a figure is the median and a ratio the ratio of the medians. Under
# Wine a figure is the fastest run: Wine's own start-up swings several-fold
# between runs of one unchanged program, and the fastest run is what is left
# of the program's own cost. first_window.c times the first windows, which
# hyperfine cannot see, and on_terminal.c the terminal question, in pairs
# run back to back in alternating order; GNU time gives the peak memory.
#
# usage: bash bench/run.sh [--update-docs]   (after tools/install-deps.sh)
#   --update-docs  copies the table to docs/benchmark.md, which quotes it
# BENCH_ROUNDS, BENCH_WINDOW_ROUNDS, BENCH_WINE_ROUNDS and BENCH_TAB_ROUNDS
# change how much is run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/bench
rounds=${BENCH_ROUNDS:-200}
window_rounds=${BENCH_WINDOW_ROUNDS:-30}
wine_rounds=${BENCH_WINE_ROUNDS:-60}
tab_rounds=${BENCH_TAB_ROUNDS:-20}
case "${1:-}" in
  --update-docs) update_docs=1 ;;
  "") update_docs= ;;
  *) sed -n '2,28p' "$0" >&2; exit 2 ;;
esac

source tools/test-env.sh
choose_wine "$root" || { echo "$0: no 32-bit Wine can be set up here" >&2; exit 1; }
for preset in linux win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" >/dev/null
done

mkdir -p "$out"
# The switch's floor makes the calls of the Linux program's whole job: the
# names found in any case (each spelling but the one the call that uses it
# answers), the wanted set's folder checked before the first rename, and the
# marker of the set brought forward read once more; the plain one only the
# two renames' and the marker's.
cc -O2 -DSAME_JOB -o "$out/reference_switch" bench/reference_switch.c
cc -O2 -o "$out/reference_switch_plain" bench/reference_switch.c
cc -O2 -o "$out/reference_list" bench/reference_list.c
cc -O2 -DPLAIN_READS -o "$out/reference_list_plain" bench/reference_list.c
cc -O2 -o "$out/reference_question" bench/reference_question.c
cc -O2 -o "$out/on_terminal" bench/on_terminal.c
cc -O2 -o "$out/first_window" bench/first_window.c -lX11
c++ -O2 -o "$out/minimal_window" bench/minimal_window.cpp -lfltk
mingw_cc=(i686-w64-mingw32-gcc -O2 -mwindows)
"${mingw_cc[@]}" -o "$out/reference_switch.exe" bench/reference_switch_win.c
"${mingw_cc[@]}" -DIMPORT_USER32_GDI32 -o "$out/reference_switch_gui.exe" \
  bench/reference_switch_win.c -luser32 -lgdi32
"${mingw_cc[@]}" -o "$out/minimal_window.exe" bench/minimal_window_win.c

levelswap=$root/build/linux/levelswap
levelswap_exe=$root/build/win32/LevelSwap.exe
work=$(mktemp -d)
trap 'stop_test_env; rm -rf "$work"' EXIT

# A game folder: set 1 active in Lev, set 2 parked in Lev2, each holding
# FILES empty level files, and beside them ENTRIES other empty files (none
# by default).
make_game() {
  local folder=$1 files=$2 entries=${3:-0} name
  for name in Lev Lev2; do
    mkdir -p "$folder/$name"
    (cd "$folder/$name" && seq -f 'level%06g.lev' 1 "$files" | xargs touch)
  done
  ((entries == 0)) || (cd "$folder" && seq -f 'other%06g.dat' 1 "$entries" | xargs touch)
  printf '1\r\n' >"$folder/Lev/Levset.xdt"
  printf '2\r\n' >"$folder/Lev2/Levset.xdt"
}

# Every timed run switches to set 2; this puts set 1 back in front, so that
# each run is a whole switch. Run in the game folder.
reset_game='sh -c "[ ! -d Lev1 ] || { mv -T Lev Lev2 && mv -T Lev1 Lev; }"'

# Times the commands to compare, each given as FOLDER NAME COMMAND (split
# like a shell's words, run without a shell, in FOLDER), RUNS runs each after
# the reset of the game folder, and appends each run's microseconds to
# $work/NAME.txt. The runs go in rounds of about 4 per command, the commands in
# reverse order every other round, so that a change in the load of the
# machine falls on all of them alike. $warmup untimed runs (default 1) start
# each round.
# usage: time_in_rounds RUNS FOLDER NAME COMMAND [FOLDER NAME COMMAND...]
time_in_rounds() {
  local runs=$1 round i order=()
  shift
  local measures=("$@") slices=$((runs < 8 ? 1 : runs / 4))
  for ((i = 0; i < ${#measures[@]}; i += 3)); do order+=("$i"); done
  for ((round = 1; round <= slices; round++)); do
    for i in "${order[@]}"; do
      # hyperfine's warnings (outliers on a busy machine) are shown only when it fails.
      (cd "${measures[i]}" && hyperfine -N --style none --warmup "${warmup:-1}" \
        --runs $((runs / slices)) --prepare "$reset_game" --export-json "$work/runs.json" \
        "${measures[i + 2]}" >/dev/null 2>"$work/hyperfine.txt") ||
        { cat "$work/hyperfine.txt" >&2; return 1; }
      jq '.results[0].times[] * 1e6' "$work/runs.json" >>"$work/${measures[i + 1]}.txt"
    done
    mapfile -t order < <(printf '%s\n' "${order[@]}" | tac)
  done
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { awk -v c="$1" '{ print $c }' "$work/$2.txt" | median; }
fastest() { sort -g "$work/$1.txt" | head -n 1; }
ms() { awk -v us="$1" 'BEGIN { printf "%.2f ms", us / 1000 }'; }
mib() { awk -v kib="$1" 'BEGIN { printf "%.1f MiB", kib / 1024 }'; }
grouped() { sed ':a; s/\B[0-9]\{3\}\>/,&/; ta' <<<"$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v limit="$2" 'BEGIN { print (r <= limit) ? "met" : "NOT met" }'; }

rows=()
row() { rows+=("$(printf '| %s | %s | %s | %s | %s | %s |' "$@")"); }
# A row of two times in microseconds: LABEL MINE REFERENCE NOTE [TARGET RATIO]
timed_row() {
  local r
  r=$(ratio "$2" "$3")
  row "$1" "$(ms "$2")" "$(ms "$3") ($4)" "$r" "${5:+≤ $5}" "${5:+$(verdict "$r" "$5")}"
}

# The median peak resident memory in KiB of 9 switches in FOLDER by a
# program and its arguments, each from the same state as a timed run.
peak_memory() {
  local folder=$1 i
  shift
  for i in 1 2 3 4 5 6 7 8 9; do
    (cd "$folder" && eval "$reset_game" && /usr/bin/time -f %M -o "$work/peak" "$@" 2 &&
      cat "$work/peak")
  done | median
}

# Runs first_window (OPTION, if any, first) on commands A and B (arrays a
# and b) ROUNDS times, A first in odd rounds and B first in even ones, and
# writes one line per round, "A_us B_us A_kib B_kib", to $work/NAME.txt. The run
# is ended while its first window shows, before anything is read or
# renamed, so the game folder stays as it is.
# usage: window_pairs ROUNDS NAME [OPTION]
window_pairs() {
  local i first_window=("$out/first_window" "${@:3}") ta ka tb kb
  for ((i = 1; i <= $1; i++)); do
    if ((i % 2)); then
      read -r ta ka < <("${first_window[@]}" "${a[@]}")
      read -r tb kb < <("${first_window[@]}" "${b[@]}")
    else
      read -r tb kb < <("${first_window[@]}" "${b[@]}")
      read -r ta ka < <("${first_window[@]}" "${a[@]}")
    fi
    echo "$ta $tb $ka $kb"
  done >"$work/$2.txt"
}

# 1. The argument path on Linux, in game folders of 10 and of 100,000 other
# entries; --list in a folder of all 256 sets (set 1 in Lev, so the reset
# before each run has nothing to do there) against a C program making the
# same safe reads; the terminal question there against a C program asking
# it after reading the folder and Lev's marker; and a Tab of the bash completion among
# 100,000 entries against one glob of bash. Then each one's count of system
# calls and instructions, which do not depend on the load of the machine.
argument_entries=(10 100000)
for entries in "${argument_entries[@]}"; do make_game "$work/native-$entries" 10 "$entries"; done
make_game "$work/sets" 10
for set in 0 {3..255}; do
  mkdir "$work/sets/Lev$set" && printf '%d\r\n' "$set" >"$work/sets/Lev$set/Levset.xdt"
done
measures=()
for entries in "${argument_entries[@]}"; do
  measures+=("$work/native-$entries" "argument-$entries" "$levelswap 2"
             "$work/native-$entries" "argument-reference-$entries" "$out/reference_switch 2")
done
time_in_rounds "$rounds" "${measures[@]}" \
  "$work/sets" list "$levelswap --list" \
  "$work/sets" list-reference "$out/reference_list"
for entries in "${argument_entries[@]}"; do
  timed_row "Argument path, Linux, $(grouped "$entries") other entries in the game folder (median of $rounds runs)" \
    "$(median <"$work/argument-$entries.txt")" "$(median <"$work/argument-reference-$entries.txt")" \
    "plain C, same calls" 1.15
done
argument_flatness=$(ratio "$(median <"$work/argument-100000.txt")" "$(median <"$work/argument-10.txt")")
row "Argument path, Linux, 100,000 against 10 other entries" "" "" \
  "$argument_flatness" "≤ 1.2" "$(verdict "$argument_flatness" 1.2)"
timed_row "--list, 256 sets, Linux (median of $rounds runs)" "$(median <"$work/list.txt")" \
  "$(median <"$work/list-reference.txt")" "C, readdir and the same safe reads" 1.15
timed_row "--list, 256 sets, Linux, against the argument path (median of $rounds runs)" \
  "$(median <"$work/list.txt")" "$(median <"$work/argument-10.txt")" "argument path" 5

# The question on a terminal of its own, without a display: start to the
# question written there, in pairs run back to back in alternating order,
# the program ended before it reads an answer, so nothing is switched.
question_pairs() {
  local i ta tb mine=(env -u DISPLAY "$out/on_terminal" "$levelswap")
  local floor=("$out/on_terminal" "$out/reference_question" "$caption" "$prompt")
  for ((i = 1; i <= $1; i++)); do
    if ((i % 2)); then
      ta=$("${mine[@]}") && tb=$("${floor[@]}")
    else
      tb=$("${floor[@]}") && ta=$("${mine[@]}")
    fi
    echo "$ta $tb"
  done
}
caption=$(sed -n 's/^inline constexpr char kPromptCaption\[\] = "\(.*\)";$/\1/p' levelsets/texts.h)
prompt=$(sed -n 's/^inline constexpr char kPromptQuestion\[\] = "\(.*\)";$/\1/p' levelsets/texts.h)
(cd "$work/sets" && question_pairs "$rounds") >"$work/question.txt"
timed_row "Terminal question, 256 sets, Linux (median of $rounds pairs)" \
  "$(column_median 1 question)" "$(column_median 2 question)" \
  "C, reads the folder and Lev's marker, asks" 1.15

# A Tab, timed inside one bash that has loaded the completion, against one
# compgen -G 'Lev*' there and against one glob of the folders whose names
# may be set folders' in any case, the glob a Tab makes, in turns whose
# order changes every round; the folder holds the 256 sets and 100,000
# files.
completion=$root/build/linux/packaging/levelswap.bash-completion
cp -a "$work/sets" "$work/tab"
(cd "$work/tab" && seq -f 'level%06g.lev' 1 100000 | xargs touch)
tab='COMP_WORDS=(levelswap ""); COMP_CWORD=1; _levelswap levelswap "" levelswap'
(cd "$work/tab" && LC_ALL=C bash -c '
  source "$1"
  declare -A took
  for ((i = 1; i <= $2; i++)); do
    for measure in $( ((i % 2)) && echo "tab glob anycase" || echo "anycase glob tab"); do
      start=${EPOCHREALTIME/./}
      case $measure in
        tab) eval "$3" ;;
        glob) compgen -G "Lev*" >/dev/null ;;
        anycase) compgen -G "[Ll][Ee][Vv][0-9]*/" >/dev/null ;;
      esac
      took[$measure]=$((${EPOCHREALTIME/./} - start))
    done
    echo "${took[tab]} ${took[glob]} ${took[anycase]}"
  done' bash "$completion" "$tab_rounds" "$tab") >"$work/tab.txt"
timed_row "Tab of the bash completion, 100,000 entries (median of $tab_rounds)" \
  "$(column_median 1 tab)" "$(column_median 2 tab)" "compgen -G 'Lev*'" 1.2
timed_row "Tab of the bash completion, 100,000 entries, against its own glob (median of $tab_rounds)" \
  "$(column_median 1 tab)" "$(column_median 3 tab)" "compgen -G '[Ll][Ee][Vv][0-9]*/'"
# How often a Tab opens the folder: bash opens it once for each glob.
folder_reads() {
  (cd "$work/tab" && strace -f -e trace=openat -o "$work/openat.txt" bash -c "$1" bash "$completion") &&
    grep -c '"\.", .*O_DIRECTORY' "$work/openat.txt"
}
tab_reads=$(folder_reads "source \"\$1\"; $tab")
row "Tab of the bash completion, 100,000 entries: folder reads" "$tab_reads" \
  "$(folder_reads "compgen -G 'Lev*' >/dev/null") (one glob)" "" "1" \
  "$([ "$tab_reads" = 1 ] && echo met || echo "NOT met")"

# System calls (strace -f -c, execve included) and instructions executed
# (valgrind's callgrind, the dynamic loader's included) of one run, each
# after the reset of the game folder: the floor of --list's calls is the
# plain one, open, read and close a marker.
# usage: system_calls FOLDER COMMAND...; instructions FOLDER COMMAND...
system_calls() {
  (cd "$1" && eval "$reset_game" && strace -f -c -o "$work/strace.txt" "${@:2}" >/dev/null) &&
    awk '$NF == "total" { print $4 }' "$work/strace.txt"
}
instructions() {
  (cd "$1" && eval "$reset_game" &&
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "${@:2}" 2>&1 >/dev/null) |
    awk '/Collected :/ { print $NF }'
}
counted_row() {
  local r
  r=$(ratio "$2" "$3")
  row "$1" "$(grouped "$2")" "$(grouped "$3") ($4)" "$r" "${5:+≤ $5}" "${5:+$(verdict "$r" "$5")}"
}
for entries in "${argument_entries[@]}"; do
  folder=$work/native-$entries
  counted_row "Argument path, $(grouped "$entries") other entries: system calls" \
    "$(system_calls "$folder" "$levelswap" 2)" "$(system_calls "$folder" "$out/reference_switch" 2)" \
    "plain C, same calls" 1.35
  counted_row "Argument path, $(grouped "$entries") other entries: instructions" \
    "$(instructions "$folder" "$levelswap" 2)" "$(instructions "$folder" "$out/reference_switch" 2)" \
    "plain C, same calls" 1.35
  counted_row "Argument path, $(grouped "$entries") other entries: system calls against the plain switch" \
    "$(system_calls "$folder" "$levelswap" 2)" \
    "$(system_calls "$folder" "$out/reference_switch_plain" 2)" \
    "plain C, the marker and the two renames alone"
  counted_row "Argument path, $(grouped "$entries") other entries: instructions against the plain switch" \
    "$(instructions "$folder" "$levelswap" 2)" \
    "$(instructions "$folder" "$out/reference_switch_plain" 2)" \
    "plain C, the marker and the two renames alone"
done
counted_row "--list, 256 sets: system calls" "$(system_calls "$work/sets" "$levelswap" --list)" \
  "$(system_calls "$work/sets" "$out/reference_list_plain")" "C, readdir, open, read and close" 1.35
counted_row "--list, 256 sets: system calls against the same safe reads" \
  "$(system_calls "$work/sets" "$levelswap" --list)" \
  "$(system_calls "$work/sets" "$out/reference_list")" "C, readdir and the same safe reads"
counted_row "--list, 256 sets: instructions" "$(instructions "$work/sets" "$levelswap" --list)" \
  "$(instructions "$work/sets" "$out/reference_list")" "C, readdir and the same safe reads"

# 2. Scale: the same switch with 10, 1,000 and 100,000 files per set folder;
# then a copy-based swap of the same folders, each run switching there and
# back, so that half of it is one switch.
sizes=(10 1000 100000)
measures=()
for files in "${sizes[@]}"; do
  make_game "$work/scale-$files" "$files"
  measures+=("$work/scale-$files" "scale-$files" "$levelswap 2")
done
time_in_rounds "$rounds" "${measures[@]}"
declare -A scale
for files in "${sizes[@]}"; do scale[$files]=$(median <"$work/scale-$files.txt"); done
flatness=$(printf '%s\n' "${scale[@]}" | sort -g | awk 'NR == 1 { min = $1 } END { print $1 / min }')

copy_swap='cp -a Lev Lev1 && rm -rf Lev && cp -a Lev2 Lev && rm -rf Lev2 &&
           cp -a Lev Lev2 && rm -rf Lev && cp -a Lev1 Lev && rm -rf Lev1'
for files in "${sizes[@]}"; do
  make_game "$work/copy-$files" "$files"
  if ((files >= 100000)); then runs=3 warmup=0; else runs=9 warmup=1; fi
  warmup=$warmup time_in_rounds $runs "$work/copy-$files" "copy-$files" "sh -c '$copy_swap'"
  copy=$(awk -v us="$(median <"$work/copy-$files.txt")" 'BEGIN { print us / 2 }')
  largest=$([ "$files" = 100000 ] && echo 1 || echo "")
  row "Switch, $files files per set (median of $rounds runs)" "$(ms "${scale[$files]}")" \
    "$(ms "$copy") (cp -a and rm -rf)" "${largest:+largest/smallest $(ratio "$flatness" 1)}" \
    "${largest:+≤ 1.2}" "${largest:+$(verdict "$flatness" 1.2)}"
done
unset warmup

# 3. The first window on a private virtual display: start to the set prompt
# being mapped, against a minimal FLTK program showing one window.
start_private_display
make_game "$work/window" 10
a=("$work/window" "$levelswap")
b=("$work/window" "$out/minimal_window")
window_pairs "$window_rounds" window
timed_row "First window, Linux on Xvfb (median of $window_rounds pairs)" \
  "$(column_median 1 window)" "$(column_median 2 window)" "minimal FLTK" 1.2
display=$DISPLAY
unset DISPLAY

# 4. The Windows program: its size and imports, and the argument path under
# Wine with a persistent wineserver.
imports=$(i686-w64-mingw32-objdump -p "$levelswap_exe" | awk '/DLL Name/ { print $3 }' | paste -sd' ')
i686-w64-mingw32-strip -o "$out/LevelSwap-stripped.exe" "$levelswap_exe"
row "LevelSwap.exe size (win32)" \
  "$(stat -c %s "$levelswap_exe") bytes; $(stat -c %s "$out/LevelSwap-stripped.exe") without debug information" \
  "imports: $imports" "" "" ""

prepare_wine "$root"
make_game "$work/wine" 10
time_in_rounds "$wine_rounds" "$work/wine" wine "$wine_loader $levelswap_exe 2" \
  "$work/wine" wine-gui "$wine_loader $out/reference_switch_gui.exe 2" \
  "$work/wine" wine-bare "$wine_loader $out/reference_switch.exe 2"
# The floor of any program with windows: the bare program importing USER32
# and GDI32, for which Wine starts its window system on every run.
timed_row "Argument path, Wine (fastest of $wine_rounds runs)" "$(fastest wine)" \
  "$(fastest wine-gui)" "bare mingw C, same calls, importing USER32 and GDI32" 1.15
# For information: the same bare program without them, which no program
# with windows can match.
timed_row "Argument path, Wine, against the bare program importing neither (fastest of $wine_rounds runs)" \
  "$(fastest wine)" "$(fastest wine-bare)" "bare mingw C, same calls"
wine_memory=("$(peak_memory "$work/wine" "$wine_loader" "$levelswap_exe")"
             "$(peak_memory "$work/wine" "$wine_loader" "$out/reference_switch_gui.exe")")

# The first window under Wine: start to the set prompt on screen, against a
# minimal mingw program showing one message box. Wine's desktop keeps the
# display its first program had (none, above), so its server starts again.
wineserver -k && wineserver -w
export DISPLAY=$display
prepare_wine "$root"
a=("$work/wine" "$wine_loader" "$levelswap_exe")
b=("$work/wine" "$wine_loader" "$out/minimal_window.exe")
"$out/first_window" -o "${a[@]}" >/dev/null # warm-up: the display driver's first start
window_pairs "$window_rounds" wine-window -o
timed_row "First window, Wine, on Xvfb (median of $window_rounds pairs)" \
  "$(column_median 1 wine-window)" "$(column_median 2 wine-window)" "mingw C, one message box"
unset DISPLAY

# 5. Peak memory (maximum resident set) of the runs above.
row "Peak memory, argument path, Linux" "$(mib "$(peak_memory "$work/native-10" "$levelswap")")" \
  "$(mib "$(peak_memory "$work/native-10" "$out/reference_switch")")" "" "" ""
row "Peak memory, first window, Linux" "$(mib "$(column_median 3 window)")" \
  "$(mib "$(column_median 4 window)")" "" "" ""
row "Peak memory, argument path, Wine (Wine included)" "$(mib "${wine_memory[0]}")" \
  "$(mib "${wine_memory[1]}")" "" "" ""

# The table, and docs/benchmark.md when asked, so that the figures the docs
# quote are those of a whole run, never typed in by hand.
{
  echo "# Bench figures"
  echo
  echo "Written by \`bash bench/run.sh\` on $(date -u +%Y-%m-%d), commit" \
    "$(git rev-parse --short HEAD 2>/dev/null || echo unknown), on $(nproc) cores; the Wine rows" \
    "run build/win32/LevelSwap.exe under $wine_way. See docs/DEVELOPING.md for how" \
    "the figures are taken."
  echo
  echo "| Measure | levelswap | reference | ratio | target | |"
  echo "|---|---|---|---|---|---|"
  printf '%s\n' "${rows[@]}"
} >"$out/benchmark.md"
cat "$out/benchmark.md"
if [ -n "$update_docs" ]; then
  cp "$out/benchmark.md" docs/benchmark.md
  echo "updated docs/benchmark.md"
fi
