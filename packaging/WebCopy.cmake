# Copies the web page, one self-contained file, into the packages folder:
#   cmake -DHTML=build-web/rectifier.html -DOUT_DIR=build/rectifier-calculator-1.0.0-web
#         -P packaging/WebCopy.cmake
# Without a page it says so and does nothing, so the target is harmless on a
# machine with no web build.
foreach(var HTML OUT_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WebCopy.cmake: -D${var}=... is missing")
  endif()
endforeach()
if(NOT EXISTS ${HTML})
  message(STATUS "No ${HTML}: no web build, nothing to copy")
  return()
endif()
file(MAKE_DIRECTORY ${OUT_DIR})
# The page keeps its name: its fault reports name the module by it.
file(COPY_FILE ${HTML} ${OUT_DIR}/rectifier.html ONLY_IF_DIFFERENT)
message(STATUS "Wrote ${OUT_DIR}/rectifier.html")
