# cmake -DINPUT=<file.bmp> -DSYMBOL=<name> -DOUTPUT=<file.cpp> -P PackImage.cmake
#
# Writes an uncompressed 24- or 32-bit BMP as a palette and runs of palette
# indices, `embedded::k<name>Packed` (a PackedImage, resources/Images.h), rows
# top-down. A line drawing on white is a few thousand runs of a few dozen
# colours: the program carries a few kilobytes instead of the whole bitmap.
# Plain CMake, so it runs the same when the project is cross-built.
foreach(var INPUT SYMBOL OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PackImage.cmake: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)

# A little-endian field of `size` bytes at byte offset `at`, as a number.
function(read_le out at size)
  math(EXPR start "${at} * 2")
  set(value 0)
  set(i ${size})
  while(i GREATER 0)
    math(EXPR i "${i} - 1")
    math(EXPR pos "${start} + ${i} * 2")
    string(SUBSTRING "${hex}" ${pos} 2 byte)
    math(EXPR value "(${value} << 8) + 0x${byte}")
  endwhile()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

string(LENGTH "${hex}" hex_length)
if(hex_length LESS 108 OR NOT hex MATCHES "^424d")
  message(FATAL_ERROR "PackImage.cmake: ${INPUT} is not a BMP file")
endif()
read_le(data_offset 10 4)
read_le(width 18 4)
read_le(height 22 4)
read_le(bit_count 28 2)
read_le(compression 30 4)
set(bottom_up TRUE)
if(height GREATER_EQUAL 2147483648)
  math(EXPR height "4294967296 - ${height}")
  set(bottom_up FALSE)
endif()
if(NOT compression EQUAL 0 OR NOT (bit_count EQUAL 24 OR bit_count EQUAL 32)
   OR width LESS 1 OR width GREATER 8192 OR height LESS 1 OR height GREATER 8192)
  message(FATAL_ERROR "PackImage.cmake: ${INPUT}: only uncompressed 24/32-bit BMP files are packed")
endif()
math(EXPR step "${bit_count} / 8")
math(EXPR stride "(${width} * ${bit_count} + 31) / 32 * 4")
math(EXPR need "(${data_offset} + ${stride} * ${height}) * 2")
if(hex_length LESS need)
  message(FATAL_ERROR "PackImage.cmake: ${INPUT} is truncated")
endif()
string(REPEAT "." ${step} pixel_pattern)
string(REPEAT "${pixel_pattern}" 2 pixel_pattern)

# Palette entries are the stored BGR bytes; the fourth byte of a 32-bit
# pixel is padding and plays no part.
set(palette)
set(runs "")
set(current -1)
set(previous "")
set(count 0)
set(run_count 0)

# One run: its palette index, then its length in 7-bit groups, low first,
# the top bit of a byte saying that another follows.
macro(flush_run)
  if(count GREATER 0)
    string(APPEND runs "${current},")
    set(n ${count})
    while(n GREATER 127)
      math(EXPR low "(${n} & 127) | 128")
      string(APPEND runs "${low},")
      math(EXPR n "${n} >> 7")
    endwhile()
    string(APPEND runs "${n},")
    math(EXPR run_count "${run_count} + 1")
  endif()
endmacro()

math(EXPR last_row "${height} - 1")
math(EXPR row_hex "${width} * ${step} * 2")
foreach(y RANGE ${last_row})
  if(bottom_up)
    math(EXPR stored "${last_row} - ${y}")
  else()
    set(stored ${y})
  endif()
  math(EXPR at "(${data_offset} + ${stored} * ${stride}) * 2")
  string(SUBSTRING "${hex}" ${at} ${row_hex} row)
  string(REGEX MATCHALL "${pixel_pattern}" pixels "${row}")
  foreach(p IN LISTS pixels)
    string(SUBSTRING "${p}" 0 6 bgr)
    if(bgr STREQUAL previous)
      math(EXPR count "${count} + 1")
    else()
      flush_run()
      list(FIND palette "${bgr}" index)
      if(index EQUAL -1)
        list(LENGTH palette index)
        list(APPEND palette "${bgr}")
      endif()
      if(index GREATER 255)
        message(FATAL_ERROR "PackImage.cmake: ${INPUT} has more than 256 colours")
      endif()
      set(current ${index})
      set(previous "${bgr}")
      set(count 1)
    endif()
  endforeach()
endforeach()
flush_run()

# Palette as red, green, blue bytes.
set(palette_bytes "")
foreach(bgr IN LISTS palette)
  string(SUBSTRING "${bgr}" 0 2 b)
  string(SUBSTRING "${bgr}" 2 2 g)
  string(SUBSTRING "${bgr}" 4 2 r)
  string(APPEND palette_bytes "0x${r},0x${g},0x${b},\n")
endforeach()
string(REPEAT "[0-9]+," 24 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n" runs "${runs}")
list(LENGTH palette colours)
get_filename_component(input_name "${INPUT}" NAME)

file(WRITE "${OUTPUT}.tmp"
  "// Made from ${input_name} by PackImage.cmake at build time: change the image, not this file.\n"
  "// ${width} x ${height} pixels, ${colours} colours, ${run_count} runs.\n"
  "#include \"resources/Images.h\"\n\n"
  "namespace {\n"
  "const std::uint8_t kPalette[] = {\n${palette_bytes}};\n"
  "const std::uint8_t kRuns[] = {\n${runs}\n};\n"
  "} // namespace\n\n"
  "namespace embedded {\n"
  "extern const PackedImage k${SYMBOL}Packed;\n"
  "const PackedImage k${SYMBOL}Packed{${width}, ${height}, kPalette, kRuns};\n"
  "} // namespace embedded\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
