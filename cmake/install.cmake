# What `cmake --install` puts where, and the Debian package made from the
# same rules (scripts/package.sh):
#   bin/                 norbix, norbix-tool
#   share/norbix/        famlist.dat, fbmlist.dat (the programs read them
#                        from ../share/norbix beside bin/ when neither the
#                        data directory nor bin/ has them)
#   share/man/man1/      norbix.1, norbix-tool.1
#   share/doc/norbix/    README.md, and copyright: LICENSE in Debian's
#                        machine-readable form
include(GNUInstallDirs)

install(TARGETS norbix norbix-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The programs find the lists relative to themselves, so the share
# directory must sit beside the bin directory, whatever the prefix.
install(FILES ${PROJECT_BINARY_DIR}/famlist.dat ${PROJECT_BINARY_DIR}/fbmlist.dat
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/norbix)
# The man pages name the version they describe: the project's.
foreach(page norbix.1 norbix-tool.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norbix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Norbix developers <norbix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal fitness log for the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Norbix records body measurements, aerobic sessions and weight-training sets day by day,\n"
    "keeps four months of daily values and 24 months of summaries, announces new personal\n"
    "records, shows statistics and draws charts, full-screen in a terminal and with the\n"
    "keyboard alone.  norbix-tool exports the log as CSV or JSON, checks the data files,\n"
    "makes demo data and draws charts into PNG, PDF or SVG files.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link (ncursesw, cairo, sixel, png ...)
# as dpkg-shlibdeps works them out; the chart text needs a font that no
# library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Descriptions of terminals beyond the few that ncurses-base has.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ncurses-term")

# The package's copyright file (/usr/share/doc/norbix/copyright, where
# Debian keeps every package's), in Debian's machine-readable format: the
# copyright line and the terms of LICENSE, which are the Expat (MIT) licence.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
if(NOT license_text MATCHES "Copyright \\(c\\) ([^\n]+)\n+(.+)$")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\" followed by the terms")
endif()
set(NORBIX_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" NORBIX_LICENSE_TERMS)
# A field's further lines start with a blank; an empty line is " .".
string(REPLACE "\n\n" "\n.\n" NORBIX_LICENSE_TERMS "${NORBIX_LICENSE_TERMS}")
string(REPLACE "\n" "\n " NORBIX_LICENSE_TERMS "${NORBIX_LICENSE_TERMS}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian_copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(CPack)
