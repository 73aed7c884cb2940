# The code page 932 tables, generated from the build host's iconv by a
# program built with the host's compiler: a source file of the core on Linux
# and in the browser (whose iconv has no CP932), checked against iconv by
# the host tests.
set(MIZUHANE_CP932_TABLE ${PROJECT_BINARY_DIR}/generated/cp932_table.cpp)
if(NOT MIZUHANE_HOST_CXX)
  if(CMAKE_CROSSCOMPILING OR EMSCRIPTEN)
    find_program(MIZUHANE_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  else()
    set(MIZUHANE_HOST_CXX ${CMAKE_CXX_COMPILER})
  endif()
endif()
set(MIZUHANE_CP932_GENERATOR ${PROJECT_BINARY_DIR}/generated/cp932_generate)
add_custom_command(
  OUTPUT ${MIZUHANE_CP932_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND ${MIZUHANE_HOST_CXX} -std=c++20 -O1 -I${PROJECT_SOURCE_DIR}/src
          -o ${MIZUHANE_CP932_GENERATOR}
          ${PROJECT_SOURCE_DIR}/src/platform/cp932/generate.cpp
          ${PROJECT_SOURCE_DIR}/src/text/utf8.cpp
  COMMAND ${MIZUHANE_CP932_GENERATOR} > ${MIZUHANE_CP932_TABLE}.new
  COMMAND ${CMAKE_COMMAND} -E rename ${MIZUHANE_CP932_TABLE}.new ${MIZUHANE_CP932_TABLE}
  DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/cp932/generate.cpp
          ${PROJECT_SOURCE_DIR}/src/text/utf8.cpp
  VERBATIM)
set(MIZUHANE_CP932_SOURCES ${MIZUHANE_CP932_TABLE}
    ${PROJECT_SOURCE_DIR}/src/platform/cp932/cp932.cpp)
