# The folders' arrows, held by the include lines: run as
#   cmake -DROOT=<source folder> -P check_includes.cmake
# Fails, listing every offending line, when a file includes a header its folder must not
# reach. CMake runs the same everywhere, so no shell or script language is needed.
#
#   files       the platform layer below everything (files, console, local time, wide
#               text): includes only itself
#   xlsx        the workbook package: knows no field code, includes only itself and files
#   settings    the settings file and the debug log: includes only itself and files
#   input       reads cells through xlsx; writes debug lines through settings
#   fields      the catalogue of the fields, data only: input types and nothing else
#   validation  input types and the catalogue (and the debug log): never output, never xlsx
#   output      input types and the catalogue (and the debug log): never validation, never xlsx
#   app         the run: may reach every library below it
#   templates   the generators of the shipped workbooks: the catalogue, output's print-line
#               table and xlsx
#   ui          the window: includes only itself and the platform layer files (app hands
#               it what it needs); Qt lives here and nowhere else
#
# The debug lines the conversions, checks and declaration write are the arrows from input,
# validation and output to settings; they are drawn on purpose.
#
# xlsx shows the rest of the tree a face of a few headers (xlsx_face below); every other
# header of xlsx is internal: only xlsx itself and its own tests (tests/xlsx) include it.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_includes.cmake")
endif()

# folder | folders of ours it must not include
set(never_files      xlsx input fields validation output settings app ui templates examples tests fuzz bench)
set(never_xlsx       input fields validation output settings app ui templates examples tests fuzz bench)
set(never_settings   xlsx input fields validation output app ui templates examples tests fuzz bench)
set(never_input      fields validation output app ui templates examples tests fuzz bench)
set(never_fields     files xlsx settings validation output app ui templates examples tests fuzz bench)
set(never_validation output xlsx app ui templates examples tests fuzz bench)
set(never_output     validation xlsx app ui templates examples tests fuzz bench)
set(never_templates  input settings validation app ui examples tests fuzz bench)
set(never_ui         xlsx input fields validation output settings app templates examples tests fuzz bench)
set(never_app        templates examples tests fuzz bench)
set(layered_folders  files xlsx settings input fields validation output templates app ui)

# xlsx's face: the only headers of xlsx that a file outside xlsx and tests/xlsx may include.
#   workbook.h     opening a workbook and streaming its sheets' rows
#   append_rows.h  appending rows to a template's sheet and saving the workbook
#   cell_value.h   the value a cell holds
#   error.h        a failure as a value; messages.h, the sentence a user reads of it
#   references.h   A1-style references; limits.h, the caps on what a package may hold
#   deflate.h      the build's own deflate, which the bench measures as a floor
set(xlsx_face workbook.h append_rows.h cell_value.h error.h messages.h references.h limits.h deflate.h)
set(xlsx_face_checked_folders files settings input fields validation output templates app ui examples tests fuzz bench)

# The writers of the declaration's formats: the rest of the tree reaches each through
# output/writer.h, the face every format shows; a writer's own headers are included only
# inside output/ and by the tests.
set(writer_headers xml_declaration.h json_sending.h characters.h euro_amount.h)
set(writer_checked_folders files xlsx settings input fields validation templates app ui examples fuzz bench)

# Qt belongs to ui/ (and its tests and the developer scripts that draw the window's images).
set(qt_allowed_files "")
set(qt_checked_folders files xlsx settings input fields validation output templates app examples bench fuzz)

set(failures "")

function(include_lines file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS layered_folders)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    include_lines("${ROOT}/${source}" lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(target IN_LIST never_${folder})
          list(APPEND failures "${source}: ${folder} must not include ${target}: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(folder IN LISTS qt_checked_folders)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    if(source IN_LIST qt_allowed_files)
      continue()
    endif()
    include_lines("${ROOT}/${source}" lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*<Q[A-Za-z]*[>/]")
        list(APPEND failures "${source}: Qt outside ui/: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(folder IN LISTS xlsx_face_checked_folders)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    # xlsx's own tests reach inside; the wrong tree below tests/architecture is wrong on purpose.
    if(source MATCHES "^tests/(xlsx|architecture/forbidden_tree)/")
      continue()
    endif()
    include_lines("${ROOT}/${source}" lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"xlsx/([^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        if(NOT header IN_LIST xlsx_face)
          list(JOIN xlsx_face ", " face)
          list(APPEND failures "${source}: xlsx/${header} is internal to xlsx (its face: ${face}): ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(folder IN LISTS writer_checked_folders)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    include_lines("${ROOT}/${source}" lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"output/([^\"]+)\"")
        if("${CMAKE_MATCH_1}" IN_LIST writer_headers)
          list(APPEND failures "${source}: output/${CMAKE_MATCH_1} is a writer's own (reach it through output/writer.h): ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes against the folders' arrows:\n  ${text}")
endif()
message(STATUS "Every include follows the folders' arrows.")
