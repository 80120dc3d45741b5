# Run by the build once the program is linked: writes a shell completion
# from its TEMPLATE to OUTPUT, its option lists filled with the options the
# built PROGRAM's --help lists, so that the completions offer what the
# program answers and a new option is written in one place, its row in
# app/command_line_posix.cpp:
#   @LEVELSWAP_OPTIONS@            the names, for bash, which shows no help
#   @LEVELSWAP_DESCRIBED_OPTIONS@  'name:help' words, for zsh's _describe
#   @LEVELSWAP_OPTIONS_AND_HELPS@  'name' 'help' pairs, for fish
#
#   cmake -D PROGRAM=... -D TEMPLATE=... -D OUTPUT=... -P write_completion.cmake

execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)

# The paragraph after "Options:", whose rows name their options at the
# start of a line, the short one in column 2 and a long one alone in
# column 6, with the help two spaces or more after them
# ("  -h, --help  ...", "      --version  ..."); a help's further lines
# start further in.
string(FIND "${help}" "\nOptions:\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} --help has no \"Options:\" paragraph:\n${help}")
endif()
math(EXPR start "${start} + 10")
string(SUBSTRING "${help}" ${start} -1 options_on)
string(FIND "${options_on}" "\n\n" end)
string(SUBSTRING "${options_on}" 0 ${end} paragraph)
# CMake's lists are split at ';', which a help may hold: it is kept out of
# the way as a character no help holds while the lines are lists.
string(ASCII 31 semicolon)
string(REPLACE ";" "${semicolon}" paragraph "${paragraph}")
string(REPLACE "\n" ";" lines "${paragraph}")

# Each option as "name<tab>help", a row's names sharing its help.
set(options)
set(row_names)
set(row_help)
macro(keep_row)
  foreach(name IN LISTS row_names)
    list(APPEND options "${name}\t${row_help}")
  endforeach()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^  (-[^ ,]+), (-[^ ]+)  +(.*)$")
    keep_row()
    set(row_names ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    set(row_help "${CMAKE_MATCH_3}")
  elseif(line MATCHES "^      (-[^ ]+)  +(.*)$")
    keep_row()
    set(row_names ${CMAKE_MATCH_1})
    set(row_help "${CMAKE_MATCH_2}")
  elseif(row_names AND line MATCHES "^       +([^ ].*)$")
    string(APPEND row_help " ${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "${PROGRAM} --help has an option line of no known shape:\n${line}")
  endif()
endforeach()
keep_row()
if(NOT options)
  message(FATAL_ERROR "${PROGRAM} --help lists no options:\n${help}")
endif()

# In the C locale's order, as the completions offer them; each in single
# quotes for the shell (a quote in a help closed, escaped and reopened:
# '\'' in bash and zsh, \' inside the quotes in fish).
list(SORT options)
set(LEVELSWAP_OPTIONS)
set(LEVELSWAP_DESCRIBED_OPTIONS)
set(LEVELSWAP_OPTIONS_AND_HELPS)
foreach(option IN LISTS options)
  string(REPLACE "${semicolon}" ";" option "${option}")
  string(FIND "${option}" "\t" tab)
  string(SUBSTRING "${option}" 0 ${tab} name)
  math(EXPR tab "${tab} + 1")
  string(SUBSTRING "${option}" ${tab} -1 option_help)
  string(REPLACE "'" "'\\''" posix_help "${option_help}")
  string(REPLACE "\\" "\\\\" fish_help "${option_help}")
  string(REPLACE "'" "\\'" fish_help "${fish_help}")
  string(APPEND LEVELSWAP_OPTIONS " ${name}")
  string(APPEND LEVELSWAP_DESCRIBED_OPTIONS " '${name}:${posix_help}'")
  string(APPEND LEVELSWAP_OPTIONS_AND_HELPS " ${name} '${fish_help}'")
endforeach()
foreach(list LEVELSWAP_OPTIONS LEVELSWAP_DESCRIBED_OPTIONS LEVELSWAP_OPTIONS_AND_HELPS)
  string(STRIP "${${list}}" ${list})
endforeach()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
