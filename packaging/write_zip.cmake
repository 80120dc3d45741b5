# Run by cpack (CPACK_EXTERNAL_PACKAGE_SCRIPT) once the install rules have
# staged the files: zips them into CPACK_PACKAGE_FILE_NAME.zip so that the
# same files give the same bytes, wherever and whenever they are packaged.
# CPack's own ZIP generator cannot: it records each file's time as found on
# disk, in the local time zone, and adds extra fields with the times again
# and the packager's user and group ids.
#
# Here every file carries the time SOURCE_DATE_EPOCH names (tools/package.sh
# sets it to the last commit's); the names are in sorted order; `zip -X`
# writes no extra field; and the time zone is UTC, because a zip's file
# times are local times without a zone.

set(staging "${CPACK_TEMPORARY_DIRECTORY}")
set(zip "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip")

find_program(ZIP_PROGRAM zip)
if(NOT ZIP_PROGRAM)
  message(FATAL_ERROR "Making the zip needs Info-ZIP's zip (Debian: apt-get install zip)")
endif()

# SOURCE_DATE_EPOCH when it is set, else the present.
string(TIMESTAMP time "@%s" UTC)

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${staging}" "${staging}/*")
list(SORT files)
file(REMOVE "${zip}")
execute_process(COMMAND touch --no-dereference --date=${time} ${files}
                WORKING_DIRECTORY "${staging}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
                        ${ZIP_PROGRAM} -X -D -9 -q "${zip}" ${files}
                WORKING_DIRECTORY "${staging}" COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES "${zip}")
