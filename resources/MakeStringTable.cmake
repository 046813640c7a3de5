# cmake -DINPUT=Messages.cpp -DOUTPUT=<file.rc> -P MakeStringTable.cmake
#
# Writes the message table of Messages.cpp as a resource STRINGTABLE under
# language 1049, so the Windows string table and the Linux data never differ.
# Only the rows {id, "text"} are read; the texts are plain ASCII.
file(STRINGS "${INPUT}" rows REGEX "^[ \t]*\\{[0-9]+, \".*\"\\},")
set(body "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^[ \t]*\\{([0-9]+), \"(.*)\"\\},.*$" "\\1" id "${row}")
  string(REGEX REPLACE "^[ \t]*\\{([0-9]+), \"(.*)\"\\},.*$" "\\2" text "${row}")
  string(APPEND body "  ${id}, \"${text}\"\n")
endforeach()
if(body STREQUAL "")
  message(FATAL_ERROR "MakeStringTable.cmake: no messages found in ${INPUT}")
endif()
file(WRITE "${OUTPUT}.tmp"
  "// Made from Messages.cpp by MakeStringTable.cmake at build time: change that file, not this.\n"
  "LANGUAGE 0x19, 0x01\n"
  "STRINGTABLE\n{\n${body}}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
