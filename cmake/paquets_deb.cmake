# The files Debian's policy wants in each of the three Debian packages
# (cmake/paquets.cmake), made at build time in build/<preset>/installation/debian:
#   copyright             machine-readable, the MIT (Expat) licence of LICENSE
#   changelog.Debian.gz   the packaging's history, gzip -9n
#   triggers              libmirdo3: the loader's cache learns the library
#                         through libc's ldconfig trigger
# Installed only when a package is made (EXCLUDE_FROM_ALL: cpack installs
# each component by name; a plain cmake --install leaves them out).

set(MIRDO_DEBIAN ${CMAKE_CURRENT_BINARY_DIR}/installation/debian)
set(MIRDO_MAINTENEUR "MIRDOW32 developers <mirdo@mirdow32.org>")
# The date of this version's packaging, for the changelog (RFC 5322).
set(MIRDO_DATE_PAQUET "Thu, 24 Dec 2026 12:00:00 +0000")
set(MIRDO_REVISION_DEBIAN 1)

function(mirdo_fichiers_debian)
  # copyright: the licence's text, each line indented, empty ones as " .".
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence)
  list(FILTER licence EXCLUDE REGEX "^MIT License$|^Copyright")
  set(texte "")
  foreach(ligne IN LISTS licence)
    if(ligne STREQUAL "")
      string(APPEND texte " .\n")
    else()
      string(APPEND texte " ${ligne}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "^ \\.\n" "" texte "${texte}")
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE detenteur REGEX "^Copyright")
  string(REGEX REPLACE "^Copyright \\(c\\) " "" detenteur "${detenteur}")
  file(WRITE ${MIRDO_DEBIAN}/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: MIRDOW32\n"
    "Upstream-Contact: ${MIRDO_MAINTENEUR}\n"
    "\n"
    "Files: *\n"
    "Copyright: ${detenteur}\n"
    "License: Expat\n"
    "${texte}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

  file(WRITE ${MIRDO_DEBIAN}/changelog.Debian
    "mirdo (${PROJECT_VERSION}-${MIRDO_REVISION_DEBIAN}) unstable; urgency=medium\n"
    "\n"
    "  * Packaged as libmirdo3 (the library and the shipped drivers),\n"
    "    libmirdo-dev (headers, CMake and pkg-config files) and mirdo (the tool,\n"
    "    its manual page and the guides).\n"
    "\n"
    " -- ${MIRDO_MAINTENEUR}  ${MIRDO_DATE_PAQUET}\n")
  add_custom_command(OUTPUT ${MIRDO_DEBIAN}/changelog.Debian.gz
    COMMAND ${MIRDO_GZIP} -9n -c ${MIRDO_DEBIAN}/changelog.Debian > ${MIRDO_DEBIAN}/changelog.Debian.gz
    DEPENDS ${MIRDO_DEBIAN}/changelog.Debian
    COMMENT "The Debian changelog, gzip -9n")
  add_custom_target(mirdo_changelog_debian ALL DEPENDS ${MIRDO_DEBIAN}/changelog.Debian.gz)

  file(WRITE ${MIRDO_DEBIAN}/triggers "activate-noawait ldconfig\n")

  foreach(paire bibliotheque:libmirdo3 developpement:libmirdo-dev outil:mirdo)
    string(REPLACE ":" ";" paire ${paire})
    list(GET paire 0 composant)
    list(GET paire 1 paquet)
    install(FILES ${MIRDO_DEBIAN}/copyright ${MIRDO_DEBIAN}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${paquet}
            COMPONENT ${composant} EXCLUDE_FROM_ALL)
  endforeach()
endfunction()
