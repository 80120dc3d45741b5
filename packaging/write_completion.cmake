# Run by the build once the program is linked: writes a shell completion
# from its TEMPLATE to OUTPUT, its option list (@LEVELSWAP_OPTIONS@) filled
# with the options the built PROGRAM's --help lists, so that the
# completions offer what the program answers and a new option is written in
# one place, its row in app/command_line_posix.cpp.
#
#   cmake -D PROGRAM=... -D TEMPLATE=... -D OUTPUT=... -P write_completion.cmake

execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)

# The paragraph after "Options:", whose rows name their options at the
# start of a line, the short one in column 2 and a long one alone in
# column 6 ("  -h, --help  ...", "      --version  ..."); a help text's
# further lines start further in.
string(FIND "${help}" "\nOptions:\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} --help has no \"Options:\" paragraph:\n${help}")
endif()
string(SUBSTRING "${help}" ${start} -1 options_on)
string(FIND "${options_on}" "\n\n" end)
string(SUBSTRING "${options_on}" 0 ${end} paragraph)
string(REGEX MATCHALL "\n  (    )?-[^ ,]*(, -[^ ]*)?" rows "${paragraph}")
set(options)
foreach(row IN LISTS rows)
  string(REGEX MATCHALL "-[^ ,\n]*" names "${row}")
  list(APPEND options ${names})
endforeach()
if(NOT options)
  message(FATAL_ERROR "${PROGRAM} --help lists no options:\n${help}")
endif()

# In the C locale's order, as the completions offer them.
list(SORT options)
list(JOIN options " " LEVELSWAP_OPTIONS)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
