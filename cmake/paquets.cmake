# The packages, made by CPack from the installation rules
# (cmake/installation.cmake), stripped:
#   native  three Debian packages, split as Debian splits a library
#           (each with its copyright and changelog, cmake/paquets_deb.cmake):
#             libmirdo3_<version>-1_<arch>.deb     the library with its SONAME link
#                                                  and the shipped drivers
#             libmirdo-dev_<version>-1_<arch>.deb  the headers, the link libmirdo.so,
#                                                  the CMake package, mirdo.pc
#             mirdo_<version>-1_<arch>.deb         the tool, its manual page, the
#                                                  guides and the examples
#           their dependencies found by dpkg-shlibdeps;
#   win32   mirdo-<version>-windows.zip and .exe, a ZIP and an NSIS installer
#           (Debian's makensis) of the whole layout, with the MSVC import
#           library MIRDOW32.lib beside the mingw one, and, when the win64
#           build tree is there (MIRDO_CONSTRUCTION_WIN64), the 64-bit
#           build's installation without its guides in x64/; the installer's
#           drop-in puts each library, its drivers and an example mirdo.ini
#           where existing applications look (cmake/nsis/);
#   win64   a ZIP of its installation only: the Windows packages are made
#           from the win32 build tree, which carries both builds.
# cpack --config build/<preset>/CPackConfig.cmake writes them into
# build/<preset>/paquets; the tests of tests/installation build and install them.
set(CPACK_PACKAGE_NAME mirdo)
set(CPACK_PACKAGE_VENDOR "The MIRDOW32 developers")
set(CPACK_PACKAGE_CONTACT "MIRDOW32 developers <mirdo@mirdow32.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/docs/installation.md)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/paquets)
# Debug information stays in the build tree.
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32 AND MIRDO_WIN64)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MIRDOW32 reader access manager, 64-bit")
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_MONOLITHIC_INSTALL ON)
elseif(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MIRDOW32 reader access manager")
  set(CPACK_SYSTEM_NAME windows)
  set(CPACK_MONOLITHIC_INSTALL ON)
  # Whether that tree is there is decided when cpack runs (cmake/paquets_windows.cmake),
  # after every preset is built, whatever order they were configured in.
  set(CPACK_MIRDO_CONSTRUCTION_WIN64 ${MIRDO_CONSTRUCTION_WIN64})
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/paquets_windows.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/nsis/nsis.cmake)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL bibliotheque developpement outil documentation)
  # The tool and the guides go together, into the package mirdo.
  set(CPACK_COMPONENT_OUTIL_GROUP outils)
  set(CPACK_COMPONENT_DOCUMENTATION_GROUP outils)
  set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${MIRDO_REVISION_DEBIAN})
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MIRDO_MAINTENEUR})
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(MIRDO_VERSION_DEBIAN ${PROJECT_VERSION}-${MIRDO_REVISION_DEBIAN})

  set(CPACK_DEBIAN_BIBLIOTHEQUE_PACKAGE_NAME libmirdo3)
  set(CPACK_DEBIAN_BIBLIOTHEQUE_PACKAGE_SECTION libs)
  string(CONCAT CPACK_DEBIAN_BIBLIOTHEQUE_DESCRIPTION
    "MIRDOW32 reader access manager - shared library\n"
    "MIRDOW32 is the library client applications load to reach readers:\n"
    "sessions, exclusivities, message exchange through protocol drivers,\n"
    "context blocks, the record dump and the trace file.\n"
    ".\n"
    "This package holds the library and the drivers shipped with it: a\n"
    "simulated reader, and drivers for real readers behind a TCP server and\n"
    "on a serial line. A configuration names them by file name alone.")
  # A shlibs file, so that packages linking libmirdo.so.3 get their dependency;
  # the loader's cache through libc's trigger, not a maintainer script.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  set(CPACK_DEBIAN_BIBLIOTHEQUE_PACKAGE_CONTROL_EXTRA ${MIRDO_DEBIAN}/triggers)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/sans_scripts_ldconfig.cmake)

  set(CPACK_DEBIAN_DEVELOPPEMENT_PACKAGE_NAME libmirdo-dev)
  set(CPACK_DEBIAN_DEVELOPPEMENT_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEVELOPPEMENT_PACKAGE_DEPENDS "libmirdo3 (= ${MIRDO_VERSION_DEBIAN})")
  set(CPACK_DEBIAN_DEVELOPPEMENT_PACKAGE_SUGGESTS "mirdo")
  string(CONCAT CPACK_DEBIAN_DEVELOPPEMENT_DESCRIPTION
    "MIRDOW32 reader access manager - development files\n"
    "MIRDOW32 is the library client applications load to reach readers.\n"
    ".\n"
    "This package holds what a client or a driver is built with: the C headers\n"
    "(the ten calls, the status codes, the record layouts, the driver\n"
    "interface), the link libmirdo.so, the CMake package find_package(mirdo)\n"
    "and mirdo.pc for pkg-config. The guides are in the package mirdo.")

  set(CPACK_DEBIAN_OUTILS_PACKAGE_NAME mirdo)
  set(CPACK_DEBIAN_OUTILS_PACKAGE_SECTION utils)
  # The tool loads the library at run time, from the installed folder: the
  # same version.
  set(CPACK_DEBIAN_OUTILS_PACKAGE_DEPENDS "libmirdo3 (= ${MIRDO_VERSION_DEBIAN})")
  string(CONCAT CPACK_DEBIAN_OUTILS_DESCRIPTION
    "MIRDOW32 reader access manager - tool and guides\n"
    "MIRDOW32 is the library client applications load to reach readers.\n"
    ".\n"
    "This package holds the mirdo tool (check a configuration before it is\n"
    "installed, decode a trace file, talk to a reader by hand, play a demo on\n"
    "the simulated reader), its manual page, the guides and the examples.")
endif()

include(CPack)
