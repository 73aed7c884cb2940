# Makes the Debian package into a scratch folder, as `cpack -G DEB` would,
# and reads it as dpkg does: one libc6 dependency (not one for the symbols
# the program uses and another for its packed relocations) and the
# copyright file and the manual pages (English and Japanese) where Debian
# keeps them.
# cmake -D CPACK=... -D DPKG_DEB=... -D CONFIG=CPackConfig.cmake -D OUT=dir -P this

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${CONFIG}" -B "${OUT}"
                OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
file(GLOB package "${OUT}/*.deb")
if(NOT status EQUAL 0 OR NOT package)
  message(FATAL_ERROR "cpack made no package:\n${log}")
endif()

execute_process(COMMAND "${DPKG_DEB}" --field "${package}" Depends
                OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE ", " ";" entries "${depends}")
set(libc6 0)
foreach(entry IN LISTS entries)
  if(entry MATCHES "^libc6( |$)")
    math(EXPR libc6 "${libc6} + 1")
  endif()
endforeach()
if(NOT libc6 EQUAL 1)
  message(FATAL_ERROR "Depends should name libc6 once: ${depends}")
endif()

execute_process(COMMAND "${DPKG_DEB}" --contents "${package}" OUTPUT_VARIABLE contents)
if(NOT contents MATCHES " \\./usr/share/doc/mizuhane/copyright\n")
  message(FATAL_ERROR "no /usr/share/doc/mizuhane/copyright in:\n${contents}")
endif()
foreach(page man/man1/mizuhane.1.gz man/ja/man1/mizuhane.1.gz)
  string(REPLACE "." "\\." pattern "${page}")
  if(NOT contents MATCHES " \\./usr/share/${pattern}\n")
    message(FATAL_ERROR "no /usr/share/${page} in:\n${contents}")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
message(STATUS "Depends: ${depends}")
