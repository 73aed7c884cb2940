# The browser build: the core, the driver and the POSIX host layer (over
# emscripten's in-memory file system) with the code page 932 tables in
# place of iconv, and the C API of src/wasm, linked with the libraries that
# `scripts/setup --web` built into build-web/deps. scripts/build-web runs
# it and makes the page.
set(MIZUHANE_WEB_DEPS ${PROJECT_SOURCE_DIR}/build-web/deps/prefix
    CACHE PATH "The libraries built with emcc")

file(GLOB MIZUHANE_HOST_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/platform/*.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/posix/*.cpp)
# Shift_JIS and UTF-8 by the generated tables, as on Linux.
include(${PROJECT_SOURCE_DIR}/cmake/cp932.cmake)

add_executable(mizuhane_web ${MIZUHANE_SOURCES} ${MIZUHANE_HOST_SOURCES}
               ${MIZUHANE_CP932_SOURCES} ${PROJECT_SOURCE_DIR}/src/wasm/api.cpp)
target_include_directories(mizuhane_web PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_include_directories(mizuhane_web SYSTEM PRIVATE
  ${MIZUHANE_WEB_DEPS}/include ${MIZUHANE_WEB_DEPS}/include/libpng16)
foreach(lib pugixml cadical png16 archive lzma zstd bz2 z)
  target_link_libraries(mizuhane_web PRIVATE ${MIZUHANE_WEB_DEPS}/lib/lib${lib}.a)
endforeach()
# The command line's main is called by the C API, once a run.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/driver/main.cpp
  PROPERTIES COMPILE_DEFINITIONS main=mizuhane_cli_main)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/formats/svg.cpp
  PROPERTIES COMPILE_OPTIONS "-include;${PROJECT_SOURCE_DIR}/src/wasm/charconv_compat.h")
# The byte shuffle is not built for this processor, so its flag goes unused.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/text/fast.cpp
  PROPERTIES COMPILE_OPTIONS "-Wno-unused-variable")
# The solver's race asks for threads and, refused, runs alone: the refusal
# is an exception to catch.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/solve/sat.cpp
  PROPERTIES COMPILE_OPTIONS "-fexceptions")
target_link_options(mizuhane_web PRIVATE
  -O2 -fexceptions
  -sMODULARIZE=1 -sEXPORT_NAME=createMizuhane
  -sENVIRONMENT=web,worker,node
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=0 -sINVOKE_RUN=0
  "-sEXPORTED_FUNCTIONS=_malloc,_free,_mizuhane_run,_mizuhane_convert,_mizuhane_console,_mizuhane_console_size,_mizuhane_output_count,_mizuhane_output_path,_mizuhane_output_bytes,_mizuhane_output_size,_mizuhane_sjis_to_utf8,_mizuhane_takes"
  "-sEXPORTED_RUNTIME_METHODS=FS,cwrap")
set_target_properties(mizuhane_web PROPERTIES OUTPUT_NAME mizuhane SUFFIX .js)
