# Writes a linker script that names, as EXTERN, the direct-call symbol of every
# delay-loaded function an archive calls. Run with cmake -P and -DNM=
# -DARCHIVE= -DDELAY_LIBS= (comma-separated) -DSCRIPT=.
#
# Why: GNU ld for i686 drops the code of an import stub whose direct-call
# symbol (_MessageBoxA@16) nothing references, even though the delay-import
# slot (__imp__MessageBoxA@16) points into that code. The slot is then 0 in
# the file and the first call jumps to address 0. Naming the symbol keeps the
# stub. The x86_64 linker keeps it anyway; the script does no harm there.
cmake_policy(SET CMP0057 NEW)  # IN_LIST
function(symbols_of file kind out)
  execute_process(COMMAND ${NM} ${file} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL " ${kind} __imp_[^\n]+" lines "${listing}")
  list(TRANSFORM lines REPLACE " ${kind} __imp_" "")
  list(REMOVE_DUPLICATES lines)
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

symbols_of(${ARCHIVE} U called)
string(REPLACE "," ";" delay_libs "${DELAY_LIBS}")
set(kept "")
foreach(lib IN LISTS delay_libs)
  symbols_of(${lib} I delayed)
  foreach(name IN LISTS called)
    if(name IN_LIST delayed)
      # The direct-call symbol is the import symbol without its __imp_.
      list(APPEND kept "EXTERN(\"${name}\")")
    endif()
  endforeach()
endforeach()
list(SORT kept)
list(JOIN kept "\n" lines)
file(WRITE ${SCRIPT} "/* Delay-import stubs called through their slots. */\n${lines}\n")
