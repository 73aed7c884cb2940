# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads,
# which the solver's std::thread needs). The tests run through wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_HOST}-windres)
set(CMAKE_AR ${MINGW_HOST}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${MINGW_HOST}-ranlib CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_HOST})
# The libraries scripts/setup --windows built, named by the environment at
# the first configure and kept for the next.
if(DEFINED ENV{MIZUHANE_WINDOWS_PREFIX})
  set(MIZUHANE_WINDOWS_PREFIX "$ENV{MIZUHANE_WINDOWS_PREFIX}" CACHE PATH
      "Where scripts/setup --windows put the libraries" FORCE)
endif()
if(MIZUHANE_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${MIZUHANE_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The tests run through wine (build/wine-run, made by CMakeLists.txt).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
