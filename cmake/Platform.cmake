# Which platform this build is for, and the one way a folder picks the files
# (or folder names) of that platform:
#
#   rect_platform_pick(<var> [POSIX items...] [WIN32 items...] [WEB items...])
#
# sets <var> to the items listed after the current platform's keyword (empty
# when that keyword is missing). POSIX is the native Linux build on any
# processor, WIN32 the mingw-w64 build, WEB the emscripten build. A folder
# keeps a platform's own files in its posix/, win32/ or web/ subfolder; a file
# two platforms share stays at the folder's root and is listed under both.
if(EMSCRIPTEN)
  set(RECT_PLATFORM WEB)
elseif(WIN32)
  set(RECT_PLATFORM WIN32)
else()
  set(RECT_PLATFORM POSIX)
endif()

function(rect_platform_pick var)
  cmake_parse_arguments(PARSE_ARGV 1 pick "" "" "POSIX;WIN32;WEB")
  if(DEFINED pick_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "rect_platform_pick(${var}): items before a platform: ${pick_UNPARSED_ARGUMENTS}")
  endif()
  set(${var} "${pick_${RECT_PLATFORM}}" PARENT_SCOPE)
endfunction()
