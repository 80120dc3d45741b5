# Delay-loaded DLLs for the Windows build: the program binds to them on the
# first call into them instead of at start-up. A run that shows no window then
# never loads USER32 or GDI32, which under Wine also means no display driver.
#
# GNU ld has no delay-load switch, so this makes a delay-import library per
# DLL with dlltool, from the export list of the toolchain's own import
# library.

find_program(LEVELSWAP_NM NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-nm REQUIRED)
find_program(LEVELSWAP_DLLTOOL NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-dlltool REQUIRED)
find_library(LEVELSWAP_DELAYIMP delayimp REQUIRED)

# Symbols of an import library are __imp_ plus the C name, which on i686
# carries a leading underscore and, for stdcall, an @N suffix.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_imp_prefix "__imp__")
  set(_kill_at -k)  # the DLL exports the names without @N
else()
  set(_imp_prefix "__imp_")
  set(_kill_at "")
endif()

# levelswap_delay_load(TARGET dll...): links the static library TARGET, and
# whatever links it, to each dll (user32, ...) through a delay-import library
# instead of the ordinary one. Called in the folder that makes TARGET; each
# library that calls into the DLLs is named in its own call.
function(levelswap_delay_load target)
  set(delay_libs "")
  foreach(dll IN LISTS ARGN)
    set(lib ${CMAKE_BINARY_DIR}/delayload/lib${dll}_delay.a)
    if(NOT TARGET delayload_${dll})
      find_library(_import_lib_${dll} NAMES lib${dll}.a REQUIRED)
      set(def ${CMAKE_BINARY_DIR}/delayload/${dll}.def)
      file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delayload)
      add_custom_command(
        OUTPUT ${lib}
        COMMAND ${CMAKE_COMMAND} -DNM=${LEVELSWAP_NM} -DIMPORT_LIB=${_import_lib_${dll}}
                -DPREFIX=${_imp_prefix} -DDLL=${dll}.dll -DDEF=${def}
                -P ${PROJECT_SOURCE_DIR}/cmake/write_def.cmake
        # dlltool names the library's symbols after the path it is given:
        # a bare name keeps the build folder out of the program.
        COMMAND ${LEVELSWAP_DLLTOOL} ${_kill_at} --input-def ${def} --dllname ${dll}.dll
                --output-delaylib lib${dll}_delay.a
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/delayload
        DEPENDS ${_import_lib_${dll}} ${PROJECT_SOURCE_DIR}/cmake/write_def.cmake
        COMMENT "Delay-import library for ${dll}.dll"
        VERBATIM)
      add_custom_target(delayload_${dll} DEPENDS ${lib})
    endif()
    add_dependencies(${target} delayload_${dll})
    target_link_libraries(${target} PUBLIC ${lib})
    list(APPEND delay_libs ${lib})
  endforeach()
  target_link_libraries(${target} PUBLIC ${LEVELSWAP_DELAYIMP})

  # Keeps the stub of each delay-loaded function TARGET calls (see
  # keep_delay_stubs.cmake). Written once the archive is built, which is
  # before anything that links TARGET is linked.
  set(script ${CMAKE_BINARY_DIR}/delayload/${target}_stubs.ld)
  list(JOIN delay_libs "," delay_list)
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DNM=${LEVELSWAP_NM} -DARCHIVE=$<TARGET_FILE:${target}>
            -DDELAY_LIBS=${delay_list} -DSCRIPT=${script}
            -P ${PROJECT_SOURCE_DIR}/cmake/keep_delay_stubs.cmake
    VERBATIM)
  target_link_options(${target} INTERFACE ${script})
endfunction()
