# Writes a module-definition file listing every export of a DLL, read from
# the symbols of its import library. Run with cmake -P and -DNM= -DIMPORT_LIB=
# -DPREFIX= (the symbols' prefix, __imp_ or __imp__) -DDLL= -DDEF=.
execute_process(COMMAND ${NM} ${IMPORT_LIB} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL " I ${PREFIX}[^\n]+" imports "${symbols}")
set(exports "")
foreach(import IN LISTS imports)
  string(REPLACE " I ${PREFIX}" "" name "${import}")
  list(APPEND exports "${name}")
endforeach()
list(REMOVE_DUPLICATES exports)
list(SORT exports)
list(JOIN exports "\n" lines)
file(WRITE ${DEF} "LIBRARY ${DLL}\nEXPORTS\n${lines}\n")
