# The web build with Debian's emscripten (3.1.6), configured through emcmake:
#   bash scripts/build-web.sh
# gives build-web/rectcalc.js (runs under Node) and, when the DOM backend of
# toolkit/web/ is there, build-web/rectifier.html. Included by the top-level
# CMakeLists.txt before the options, so what cannot run in a browser or under
# Node (test programs, fuzzers, benchmarks, FLTK, Win32) is switched off.
if(NOT EMSCRIPTEN)
  return()
endif()

set(RECT_BUILD_TESTS OFF)
set(RECT_BUILD_BENCH OFF)
set(RECT_BUILD_GUI OFF)
set(RECT_SANITIZE OFF)

# The calculation needs nothing here: it computes in TExtended (integers) on
# every target, and WebAssembly has no x87 control word to set (FpuNone.cpp).
# Its long double is a 128-bit software type, which the program never uses.

# emcc finds its own JavaScript modules (acorn, terser) only through NODE_PATH;
# the launchers set it for every compile and link, so a plain
# `cmake --build build-web` works outside the build script too.
set(RECT_EMCC_NODE_PATH /usr/share/nodejs CACHE PATH "NODE_PATH for emcc's JavaScript modules")
set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${RECT_EMCC_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${RECT_EMCC_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${RECT_EMCC_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${RECT_EMCC_NODE_PATH})

# The outputs lie in the build folder itself: build-web/rectcalc.js,
# build-web/rectifier.html.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Without exception support a throw aborts the module; the program reports its
# faults through C++ exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Copies and fills as single instructions (memory.copy, memory.fill) instead of
# calls into the C library's loops: a vector of pixels is zeroed at native
# speed even before the browser has optimised the code.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)
# The WebAssembly inlined into the output: Node 20 loads a separate .wasm only
# with --no-experimental-fetch, and the page must be one file.
add_link_options(-sSINGLE_FILE=1)
# The fault reports take the caller's address (__builtin_return_address):
# WebAssembly has none of its own, and without the offset converter the call
# aborts the module. With it the address is the offset in the code section.
add_link_options(-sUSE_OFFSET_CONVERTER=1)
# The heap grows with what the program allocates instead of aborting.
add_link_options(-sALLOW_MEMORY_GROWTH=1)

# Node programs (rectcalc) use the real file system and standard streams:
# piped standard input is read only with NODERAWFS.
function(rect_web_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
endfunction()
