# cmake -DINPUT=<file> -DSYMBOL=<name> -DOUTPUT=<file.cpp> -P EmbedFile.cmake
#
# Writes <file> as a C++ byte array `embedded::k<name>` with its length
# `embedded::k<name>Size`. Run by CMake itself rather than by a helper program,
# so it works the same when the project is cross-built for another system.
foreach(var INPUT SYMBOL OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedFile.cmake: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
if(hex_length EQUAL 0)
  message(FATAL_ERROR "EmbedFile.cmake: ${INPUT} is empty")
endif()

# Sixteen bytes to a line keeps the generated file readable (CMake's regular
# expressions have no {n}, hence the spelled-out pattern).
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n" bytes "${bytes}")
get_filename_component(input_name "${INPUT}" NAME)

file(WRITE "${OUTPUT}.tmp"
  "// Made from ${input_name} by EmbedFile.cmake at build time: change the image, not this file.\n"
  "#include <cstddef>\n\n"
  "namespace embedded {\n"
  "extern const unsigned char k${SYMBOL}[];\n"
  "extern const std::size_t k${SYMBOL}Size;\n"
  "alignas(4) const unsigned char k${SYMBOL}[] = {\n${bytes}\n};\n"
  "const std::size_t k${SYMBOL}Size = sizeof(k${SYMBOL});\n"
  "} // namespace embedded\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
