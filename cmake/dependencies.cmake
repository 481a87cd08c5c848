# Finds libzip, re2, libxlsxwriter, expat and nlohmann_json. On Debian pkg-config knows the
# first three. For the Windows cross-build with its static libraries, their CMake packages,
# or else a plain search for header and library, stand in under the same target names, so
# every folder links PkgConfig::LIBZIP, PkgConfig::RE2 and PkgConfig::XLSXWRITER whichever
# way they were found. pkg-config is not used there even when the host has it: its imported
# targets drop the static libraries' own needs (Libs.private: zlib, bcrypt, advapi32).

function(fiche_find_without_pkg_config prefix package config_target library header)
  find_package(${package} CONFIG QUIET)
  add_library(PkgConfig::${prefix} INTERFACE IMPORTED GLOBAL)
  if(TARGET ${config_target})
    target_link_libraries(PkgConfig::${prefix} INTERFACE ${config_target})
    message(STATUS "${package}: CMake package ${config_target}")
    return()
  endif()
  find_path(${prefix}_INCLUDE_DIR ${header} REQUIRED)
  find_library(${prefix}_LIBRARY NAMES ${library} REQUIRED)
  # An imported library rather than a bare path, so that the link line puts what it needs
  # (zlib, for a static libxlsxwriter) after it.
  add_library(fiche_found_${prefix} UNKNOWN IMPORTED GLOBAL)
  set_target_properties(fiche_found_${prefix} PROPERTIES IMPORTED_LOCATION ${${prefix}_LIBRARY}
                        INTERFACE_LINK_LIBRARIES "${ARGN}")
  target_include_directories(PkgConfig::${prefix} INTERFACE ${${prefix}_INCLUDE_DIR})
  target_link_libraries(PkgConfig::${prefix} INTERFACE fiche_found_${prefix})
  message(STATUS "${package}: ${${prefix}_LIBRARY}")
endfunction()

find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND AND NOT WIN32)
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
  pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
  pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
else()
  # libzip's CMake package names ZLIB::ZLIB without finding it, and a static
  # libxlsxwriter found by a plain search still needs zlib for its zip output.
  find_package(ZLIB QUIET)
  set(xlsxwriter_needs "")
  if(TARGET ZLIB::ZLIB)
    set(xlsxwriter_needs ZLIB::ZLIB)
  endif()
  fiche_find_without_pkg_config(LIBZIP libzip libzip::zip zip zip.h)
  fiche_find_without_pkg_config(RE2 re2 re2::re2 re2 re2/re2.h)
  fiche_find_without_pkg_config(XLSXWRITER xlsxwriter xlsxwriter::xlsxwriter xlsxwriter xlsxwriter.h ${xlsxwriter_needs})
endif()
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)
# JSON for Modern C++, header-only: Debian's package and the Windows prefix both install its
# CMake package.
find_package(nlohmann_json 3 REQUIRED)

# ISA-L deflates the print sheet several times faster than zlib (the input's parts are
# inflated by libzip, on zlib). Where it is not found zlib does the same work: -DFICHE_ISAL=OFF chooses that too. The Windows build
# takes zlib (the host's pkg-config would name the host's ISA-L, not one for Windows).
if(PKG_CONFIG_FOUND AND NOT WIN32)
  pkg_check_modules(ISAL QUIET IMPORTED_TARGET libisal)
endif()
option(FICHE_ISAL "Deflate the print sheet with ISA-L (libisal-dev) rather than zlib" ${ISAL_FOUND})
if(FICHE_ISAL AND NOT ISAL_FOUND)
  message(FATAL_ERROR "FICHE_ISAL is on, but pkg-config finds no libisal (Debian: libisal-dev)")
endif()
if(FICHE_ISAL)
  message(STATUS "Deflate of the print sheet: ISA-L")
else()
  message(STATUS "Deflate of the print sheet: zlib")
endif()
