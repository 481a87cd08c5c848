# Writes the administration's schema with its length facets in force: the file keeps every
# <xs:maxLength value="N"/> inside a comment, and the upload applies them all the same.
#   cmake -DIN=Belcotax-2023.xsd -DOUT=restored.xsd -P restore_lengths.cmake
file(READ "${IN}" schema)
string(REGEX MATCHALL "<!-- <xs:maxLength value=\"[0-9]+\"/> -->" commented "${schema}")
list(LENGTH commented count)
if(count EQUAL 0)
  message(FATAL_ERROR "${IN}: no commented-out maxLength facets found")
endif()
string(REGEX REPLACE "<!-- (<xs:maxLength value=\"[0-9]+\"/>) -->" "\\1" schema "${schema}")
file(WRITE "${OUT}.tmp" "${schema}")
file(RENAME "${OUT}.tmp" "${OUT}")
