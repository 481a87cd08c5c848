# The Windows package (make windows-package): an MSI built with wixl and a ZIP of the same
# files, both made from one staged folder in the layout the clerk sees:
#
#   Fiche28110\fiche28110.exe, fiche28110-convert.exe, handleiding.html
#   Fiche28110\Sjablonen\Fiche28110_template_YEAR.xlsx (one per income year), 28110_GEN_PRINT.xlsx
#
# The MSI puts that folder under Program Files with Start-menu shortcuts to the window
# program, the templates folder and the guide; the ZIP is for clerks without admin rights.
find_program(WIXL wixl)
find_program(GUIDE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)  # Debian's, with python3-markdown
find_program(GUIDE_PYTHON python3)

set(package_root ${CMAKE_BINARY_DIR}/package)
set(stage ${package_root}/Fiche28110)
set(windows_msi ${CMAKE_BINARY_DIR}/fiche28110-${PROJECT_VERSION}-x64.msi)
set(windows_zip ${CMAKE_BINARY_DIR}/fiche28110-${PROJECT_VERSION}-windows.zip)
# The installer's lines for the input templates, one <File> per income year: its Id, which
# must be unique, is its file name.
set(input_template_lines)
foreach(year IN LISTS FICHE_INCOME_YEARS)
  set(name Fiche28110_template_${year}.xlsx)
  list(APPEND input_template_lines "              <File Id=\"${name}\" Name=\"${name}\""
                                   "                    Source=\"Fiche28110/Sjablonen/${name}\"/>")
endforeach()
list(JOIN input_template_lines "\n" input_template_files)
configure_file(${CMAKE_SOURCE_DIR}/packaging/fiche28110.wxs.in ${package_root}/fiche28110.wxs @ONLY)

# The guide as one HTML page with its screenshots inside: a Markdown file means nothing to a
# clerk on Windows, a web page opens with a double click.
file(GLOB guide_images ${CMAKE_SOURCE_DIR}/docs/*.png)
add_custom_command(
  OUTPUT ${package_root}/handleiding.html
  COMMAND ${GUIDE_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/guide_html.py ${CMAKE_SOURCE_DIR}/docs/handleiding.md
          ${package_root}/handleiding.html
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/handleiding.md ${guide_images} ${CMAKE_SOURCE_DIR}/scripts/guide_html.py
  COMMENT "Writing the guide as HTML")

# The templates as templates/ generates them: an input template per income year and the
# print template.
get_directory_property(template_files DIRECTORY ${CMAKE_SOURCE_DIR}/templates DEFINITION template_files)
add_custom_command(
  OUTPUT ${windows_msi} ${windows_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/Sjablonen
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:fiche28110> $<TARGET_FILE:fiche28110-convert>
          ${package_root}/handleiding.html ${stage}/
  COMMAND ${CMAKE_STRIP} ${stage}/fiche28110.exe ${stage}/fiche28110-convert.exe  # no debug information
  COMMAND ${CMAKE_COMMAND} -E copy ${template_files} ${stage}/Sjablonen/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/ui/win32/fiche28110.ico ${package_root}/
  COMMAND ${WIXL} -a x64 -o ${windows_msi} fiche28110.wxs
  COMMAND ${CMAKE_COMMAND} -E rm -f ${windows_zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${windows_zip} --format=zip Fiche28110
  WORKING_DIRECTORY ${package_root}
  DEPENDS fiche28110 fiche28110-convert ${package_root}/handleiding.html ${package_root}/fiche28110.wxs
          ${template_files}
  COMMENT "Building the MSI and the ZIP")
add_custom_target(windows_package DEPENDS ${windows_msi} ${windows_zip})
add_dependencies(windows_package templates)
