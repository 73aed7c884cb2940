# Run by cpack once the package's files are staged: the Depends line, with
# one libc6 entry. dpkg-shlibdeps takes the C library's version from the
# symbols the program uses; packed relocations need a later one that no
# symbol shows (CPACK_MIZUHANE_LIBC_FLOOR), and CPack would list the two
# side by side. The later version stands alone.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "")  # dpkg-shlibdeps wants one
execute_process(
  COMMAND dpkg-shlibdeps -O
          "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/mizuhane"
  WORKING_DIRECTORY "${work}"
  OUTPUT_VARIABLE found
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${work}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${errors}")
endif()

string(REGEX REPLACE "^.*Depends=" "" found "${found}")
string(REPLACE ", " ";" found "${found}")
set(libc "libc6 (>= ${CPACK_MIZUHANE_LIBC_FLOOR})")
set(others "")
foreach(entry IN LISTS found)
  if(entry MATCHES "^libc6 \\(>= (.+)\\)$")
    execute_process(COMMAND dpkg --compare-versions "${CMAKE_MATCH_1}"
                            gt "${CPACK_MIZUHANE_LIBC_FLOOR}"
                    RESULT_VARIABLE compared)
    if(compared EQUAL 0)  # the symbols need a later one still
      set(libc "${entry}")
    endif()
  elseif(NOT entry STREQUAL "libc6")
    list(APPEND others "${entry}")
  endif()
endforeach()
list(JOIN others ", " others)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${libc}")
if(others)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${others}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
