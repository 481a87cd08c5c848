# The Debian package (make package): the headless command, the window program with its
# desktop entry and icon, the templates (installed by templates/) and the guide.
# Windows has a package of its own (make windows-package).
if(WIN32)
  if(FICHE_BUILD_GUI)
    include(${CMAKE_CURRENT_LIST_DIR}/windows-package.cmake)
  endif()
  return()
endif()
include(GNUInstallDirs)

# The guide with every picture beside it.
file(GLOB guide_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${CMAKE_SOURCE_DIR}/docs/handleiding.md ${guide_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(FICHE_BUILD_GUI)
  # The desktop icon is the window icon's 64-pixel image, taken from the program's own
  # images so the two never differ.
  add_executable(make_icon ${CMAKE_SOURCE_DIR}/packaging/make_icon.cpp)
  target_link_libraries(make_icon PRIVATE fiche_ui)
  set(icon_file ${CMAKE_BINARY_DIR}/packaging/fiche28110.png)
  add_custom_command(
    OUTPUT ${icon_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND make_icon ${icon_file}
    DEPENDS make_icon
    COMMENT "Taking the desktop icon from the window icon")
  add_custom_target(desktop_icon ALL DEPENDS ${icon_file})
  install(FILES ${icon_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/fiche28110.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fiche28110)
set(CPACK_PACKAGE_VENDOR "Korvalin")
set(CPACK_PACKAGE_CONTACT "Korvalin <helpdesk-lonen@example.be>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fiches 281.10: Excel naar de Belcotax-aangifte (XML of JSON Lines) en GEN_PRINT")
set(CPACK_PACKAGE_DESCRIPTION
    "Zet een Excel bestand met de fiches 281.10 van een inkomstenjaar om naar de XML aangifte voor \
Belcotax en naar een werkmap met afdruklijnen voor de samenvoeging. Met het venster fiche28110, \
het commando fiche28110-convert, de sjablonen in /usr/share/fiche28110 en de handleiding.")
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
