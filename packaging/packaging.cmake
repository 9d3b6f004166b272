# The Debian package of the three programs: `cpack -G DEB` in the build folder (see
# scripts/package.sh, which also checks it with lintian and installs it in a throwaway root).

set(ZENQARO_PACKAGE_CONTACT "Zenqaro developers <zenqaro@example.org>" CACHE STRING
  "Maintainer of the Debian package, as \"Name <address>\"")

# Debian keeps a package's copyright and changelog in /usr/share/doc/<package>, the changelog
# compressed without a time stamp.
set(zenqaro_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/zenqaro)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${ZENQARO_GZIP} -9n < ${CMAKE_BINARY_DIR}/packaging/changelog
          > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(zenqaro_package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${zenqaro_doc_dir})
# The default options file, each option's default value with its meaning, which zenqaro reads
# when neither the current folder nor the user's configuration folder holds an OPTIONS.FIL
# (src/control names the same place). The build's own tests keep it equal to the program's
# defaults.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/OPTIONS.FIL DESTINATION ${CMAKE_INSTALL_DATADIR}/zenqaro)

# The completion of the arguments in bash, where bash-completion looks for it.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zenqaro.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zenqaro)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zenqaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZENQARO_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "horary astrology: chart, report and wheel in the terminal")
set(CPACK_PACKAGE_DESCRIPTION
  "Zenqaro casts the chart of the moment a question was asked, with its own
ephemeris and Placidus, Koch or Regiomontanus houses, and serves a menu: the
horary report (essential dignities with scores, receptions, combustion, fixed
stars, Arabic parts, the Moon's aspects and void of course, strengths,
critical degrees, antiscia and midpoints) on the screen, a printer or a disk
file, and the chartwheel on a graphics screen.
.
The package also holds grdump, the resident screen dump that prints the
graphics screen on a dot-matrix printer, and prnview, which renders captured
printer streams as PNG pages or a PDF.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The shared libraries the programs link (ncursesw, libpng, zlib, cairo, libpaper, the C and C++ run-time)
# with the versions dpkg-shlibdeps finds; the console fonts of text over graphics and the
# time-zone database of a named place are data, so they are named by hand. SDL2 is loaded only when a desktop window is wanted.
find_program(ZENQARO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZENQARO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-setup-linux, tzdata")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6, libpng16-16, zlib1g, libcairo2, libpaper1, console-setup-linux, tzdata")
endif()
# CUPS's lp serves the printer setting cups[:QUEUE].
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
include(CPack)
