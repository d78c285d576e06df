# The packages, made by CPack from the installation rules
# (cmake/installation.cmake), stripped:
#   native  a Debian package, mirdo_<version>-1_<arch>.deb: the library with its
#           SONAME links, the headers, the tool and its manual page, the
#           simulated driver, the CMake package, mirdo.pc, the guides and the
#           examples; its dependencies found by dpkg-shlibdeps;
#   win32   a ZIP and an NSIS installer (Debian's makensis) of the same layout,
#           with the MSVC import library MIRDOW32.lib beside the mingw one.
# cpack --config build/<preset>/CPackConfig.cmake writes them into
# build/<preset>/paquets; the tests of tests/installation build and install them.
set(CPACK_PACKAGE_NAME mirdo)
set(CPACK_PACKAGE_VENDOR MIRDOW32)
set(CPACK_PACKAGE_CONTACT "MIRDOW32 maintainers <mirdo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MIRDOW32 reader access manager: library, tool and drivers")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "MIRDOW32 is the library client applications load to reach readers: sessions,\n"
  "exclusivities, message exchange through protocol drivers, context blocks, the\n"
  "record dump and the trace file. The package holds the library, its headers,\n"
  "the mirdo tool, the simulated reader driver and the guides.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/docs/installation.md)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/paquets)
# Debug information stays in the build tree.
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_SYSTEM_NAME win32)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY MIRDOW32)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "MIRDOW32 ${PROJECT_VERSION}")
  set(CPACK_NSIS_PACKAGE_NAME "MIRDOW32 ${PROJECT_VERSION}")
  set(CPACK_NSIS_DISPLAY_NAME "MIRDOW32 ${PROJECT_VERSION}")
  # The library is found beside each application, never through PATH.
  set(CPACK_NSIS_MODIFY_PATH OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # A shlibs file, so that packages linking libmirdo.so.3 get their dependency.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  # The loader's cache updated at install and removal, also when dpkg installs
  # into another root without entering it (DPKG_ROOT): the scripts CPack would
  # write call the system's ldconfig only.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
      ${CMAKE_CURRENT_LIST_DIR}/debian/postinst ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
