# Makes the Windows zip into a scratch folder, as `cpack -G ZIP` would, and
# looks inside: the program, the README, the manual as HTML and the
# licences; and the program imports only DLLs that every Windows has.
# cmake -D CPACK=... -D OBJDUMP=... -D CONFIG=CPackConfig.cmake -D OUT=dir
#       -D NAME=mizuhane-VERSION-win64 -P this

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G ZIP --config "${CONFIG}" -B "${OUT}"
                OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
set(zip "${OUT}/${NAME}.zip")
if(NOT status EQUAL 0 OR NOT EXISTS "${zip}")
  message(FATAL_ERROR "cpack made no ${NAME}.zip:\n${log}")
endif()
file(MAKE_DIRECTORY "${OUT}/unpacked")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${zip}"
                WORKING_DIRECTORY "${OUT}/unpacked" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zip}")
endif()
set(top "${OUT}/unpacked/${NAME}")
foreach(file mizuhane.exe README.md mizuhane.html licences/mizuhane.txt
        licences/pugixml.txt licences/libpng1.6.txt licences/zlib.txt
        licences/cadical.txt licences/libarchive.txt licences/xz-utils.txt
        licences/libzstd.txt licences/bzip2.txt licences/mingw-w64-runtime.txt
        licences/gcc-runtime.txt)
  if(NOT EXISTS "${top}/${file}")
    file(GLOB_RECURSE held RELATIVE "${OUT}/unpacked" "${OUT}/unpacked/*")
    message(FATAL_ERROR "${file} is not in the zip, which holds:\n${held}")
  endif()
endforeach()

# Only the DLLs of Windows itself: nothing to install beside the program.
execute_process(COMMAND "${OBJDUMP}" -p "${top}/mizuhane.exe" OUTPUT_VARIABLE headers)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
set(system kernel32.dll advapi32.dll msvcrt.dll shell32.dll user32.dll bcrypt.dll
           ws2_32.dll ntdll.dll)
foreach(import IN LISTS imports)
  string(REGEX REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  list(FIND system "${dll}" known)
  if(known EQUAL -1)
    message(FATAL_ERROR "mizuhane.exe imports ${dll}, which is no Windows system DLL")
  endif()
endforeach()
if(NOT imports)
  message(FATAL_ERROR "${OBJDUMP} shows no imports of mizuhane.exe")
endif()
