# Zips the Windows programs with a short read-me:
#   cmake -DBIN_DIR=build-win/bin -DOUT_DIR=. -DPACKAGE_NAME=rectifier-calculator
#         -DPROJECT_VERSION=1.0.0 -DREADME=packaging/README-windows.txt.in
#         -P packaging/WindowsZip.cmake
# gives OUT_DIR/<name>-<version>-windows-x64.zip holding one folder with
# rectifier.exe, rectcalc.exe and README.txt. Without both programs it says so
# and does nothing, so the target is harmless on a machine with no Windows build.
foreach(var BIN_DIR OUT_DIR PACKAGE_NAME PROJECT_VERSION README)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WindowsZip.cmake: -D${var}=... is missing")
  endif()
endforeach()

set(programs rectifier.exe rectcalc.exe)
foreach(program IN LISTS programs)
  if(NOT EXISTS ${BIN_DIR}/${program})
    message(STATUS "No ${BIN_DIR}/${program}: no Windows build, nothing to zip")
    return()
  endif()
endforeach()

set(folder ${PACKAGE_NAME}-${PROJECT_VERSION}-windows-x64)
set(zip ${OUT_DIR}/${folder}.zip)
set(stage ${OUT_DIR}/_windows_zip)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/${folder})

foreach(program IN LISTS programs)
  file(COPY ${BIN_DIR}/${program} DESTINATION ${stage}/${folder})
endforeach()

# Debug information is of no use to the people who download the zip.
find_program(MINGW_STRIP NAMES x86_64-w64-mingw32-strip)
if(MINGW_STRIP)
  foreach(program IN LISTS programs)
    execute_process(COMMAND ${MINGW_STRIP} ${stage}/${folder}/${program}
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(WARNING "Could not strip ${program}, zipping it as it is: ${err}")
    endif()
  endforeach()
else()
  message(STATUS "x86_64-w64-mingw32-strip not found: the programs are zipped unstripped")
endif()

# Notepad and the rest of Windows expect CRLF line ends.
configure_file(${README} ${stage}/${folder}/README.txt @ONLY NEWLINE_STYLE CRLF)

file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${folder}
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${stage})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Could not write ${zip}")
endif()
message(STATUS "Wrote ${zip}")
