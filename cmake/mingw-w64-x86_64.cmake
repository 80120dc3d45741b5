# 64-bit twin of the Windows build. The program ships as 32-bit; this build
# exists so that the Windows code can be run and tested under 64-bit Wine on
# machines whose kernel cannot run 32-bit programs.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
