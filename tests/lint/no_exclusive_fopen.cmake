# Fails when any source holds an fopen mode with "x" (exclusive create), such as "wx" or
# L"wbx". The C library that MinGW links on Windows refuses that mode while Wine accepts
# it, so every test would pass and every write on a real desktop would fail. New files
# are made with files::create_new instead.
#   cmake -DSOURCE_DIR=... -P no_exclusive_fopen.cmake
cmake_minimum_required(VERSION 3.25)
# Every folder of the project but the build trees (which hold the libraries' sources).
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(sources "")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${SOURCE_DIR}/${folder} AND NOT folder MATCHES "^(build|\\.)")
    file(GLOB_RECURSE found_here ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.c)
    list(APPEND sources ${found_here})
  endif()
endforeach()
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "\"[rwa][bt+]*x[bt+]*\"")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(REPLACE ";" "," line "${line}")
    list(APPEND found "${source}: ${line}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "fopen mode with \"x\" (use files::create_new):\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources without an fopen mode holding \"x\"")
