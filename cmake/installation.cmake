# cmake --install: what a client developer needs and nothing of the tests.
#
#   include/                     the public headers
#   lib/ (native)                libmirdo.so.3.5.0 and its links libmirdo.so.3, libmirdo.so
#   bin/ (win32)                 MIRDOW32.dll
#   lib/ (win32)                 libMIRDOW32.dll.a (mingw import library), MIRDOW32.lib
#                                (MSVC import library), MIRDOW32.def
#   bin/                         the tool mirdo
#   share/man/man1/ (native)     mirdo.1.gz, the tool's manual page
#   lib/mirdo/pilotes/           pilote_simule, pilote_tcp, pilote_serie. The native library
#                                looks there for a driver missing from MIRDO_WINDIR; the
#                                Windows one loads drivers from the Windows directory only
#                                (the installer's drop-in puts them there)
#   lib/cmake/mirdo/             find_package(mirdo): mirdo::mirdo
#   lib/pkgconfig/mirdo.pc       (native)
#   share/mirdo/                 mirdo.ini, the example the tool's demo plays (and, on
#                                Windows, mirdo-windows.ini, the one the installer's
#                                drop-in puts in the Windows directory)
#   share/doc/mirdo/             every page of docs/ in docs/, and what they link to at
#                                its place in the sources (pilotes/*/README.md,
#                                tools/mirdo/FORMAT_TRACE.md, examples/: mirdo.ini and
#                                the example client), so that every link holds
#   LICENSE (win32)              the licence; the Debian packages carry it in their
#                                copyright files (cmake/paquets_deb.cmake)
#
# Each rule names its component: bibliotheque (the Debian package libmirdo3),
# developpement (libmirdo-dev), outil and documentation (both in mirdo); the
# Windows packages take the 64-bit build's installation without its
# documentation (cmake/paquets.cmake).
# pilote_test, pilote_incomplet, the test programs and the benchmarks have no
# install rule; googletest and Google Benchmark are added with theirs off.
# docs/installation.md tells users this layout.
include(${CMAKE_CURRENT_LIST_DIR}/emplacements.cmake)
include(CMakePackageConfigHelpers)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/importation_win32.cmake)
endif()

install(FILES include/mirdo.h include/mirdo_statuts.h include/mirdo_types.h
              include/mirdo_enregistrements.h include/mirdo_pilote.h
              pilotes/simule/pilote_simule.h pilotes/tcp/pilote_tcp.h pilotes/serie/pilote_serie.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT developpement)

# A shared library is not a program: 644, as Debian wants it.
set(MIRDO_DROITS_BIBLIOTHEQUE OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
if(WIN32)
  set(MIRDO_DROITS_BIBLIOTHEQUE ${MIRDO_DROITS_BIBLIOTHEQUE} OWNER_EXECUTE GROUP_EXECUTE
      WORLD_EXECUTE)
endif()
install(TARGETS mirdo mirdo_entetes EXPORT mirdoTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT bibliotheque
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT bibliotheque
                PERMISSIONS ${MIRDO_DROITS_BIBLIOTHEQUE}
                NAMELINK_COMPONENT developpement
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT developpement
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32)
  install(FILES ${MIRDO_DEF_INSTALLE} ${MIRDO_LIB_MSVC} DESTINATION ${CMAKE_INSTALL_LIBDIR}
          COMPONENT developpement)
endif()

if(TARGET mirdo_outil)
  install(TARGETS mirdo_outil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT outil)
endif()
# A driver is a MODULE library: its LIBRARY destination holds on both builds.
install(TARGETS pilote_simule pilote_tcp pilote_serie
        LIBRARY DESTINATION ${MIRDO_INSTALL_PILOTES} COMPONENT bibliotheque
                PERMISSIONS ${MIRDO_DROITS_BIBLIOTHEQUE})

# --- find_package(mirdo) ---
install(EXPORT mirdoTargets NAMESPACE mirdo:: DESTINATION ${MIRDO_INSTALL_CMAKE}
        COMPONENT developpement)
configure_package_config_file(cmake/mirdoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/installation/mirdoConfig.cmake
  INSTALL_DESTINATION ${MIRDO_INSTALL_CMAKE}
  PATH_VARS MIRDO_INSTALL_PILOTES)
# The version file also refuses a client of the other pointer size, so a
# 64-bit project cannot pick up the 32-bit package.
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/installation/mirdoConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/installation/mirdoConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/installation/mirdoConfigVersion.cmake
        DESTINATION ${MIRDO_INSTALL_CMAKE} COMPONENT developpement)

# --- pkg-config (native) ---
# The prefix is found from the .pc file's own place, so that
# cmake --install --prefix anywhere gives a file that still points home.
if(NOT WIN32)
  if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_INCLUDEDIR})
    set(MIRDO_PC_PREFIXE ${CMAKE_INSTALL_PREFIX})
    set(MIRDO_PC_LIBDIR ${CMAKE_INSTALL_FULL_LIBDIR})
    set(MIRDO_PC_INCLUDEDIR ${CMAKE_INSTALL_FULL_INCLUDEDIR})
  else()
    file(RELATIVE_PATH MIRDO_PC_VERS_PREFIXE /r/${CMAKE_INSTALL_LIBDIR}/pkgconfig /r)
    string(REGEX REPLACE "/$" "" MIRDO_PC_VERS_PREFIXE ${MIRDO_PC_VERS_PREFIXE})
    set(MIRDO_PC_PREFIXE "\${pcfiledir}/${MIRDO_PC_VERS_PREFIXE}")
    set(MIRDO_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
    set(MIRDO_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
  endif()
  configure_file(cmake/mirdo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/installation/mirdo.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/installation/mirdo.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT developpement)
endif()

# --- the examples the tool and the installer use ---
# Not under share/doc: a program must not need the documentation's folder,
# which sites may leave out.
install(FILES examples/mirdo.ini DESTINATION ${MIRDO_INSTALL_DONNEES} COMPONENT outil)
if(WIN32)
  # The example as the Windows directory takes it: its NomLib names the
  # driver's file, which the installer puts beside it; and no trace, which
  # every application would otherwise write into its own current folder.
  file(READ ${PROJECT_SOURCE_DIR}/examples/mirdo.ini MIRDO_EXEMPLE)
  string(REPLACE "\nNomLib=pilote_simule\n" "\nNomLib=pilote_simule.dll\n" MIRDO_EXEMPLE
         "${MIRDO_EXEMPLE}")
  string(REPLACE "\nFreqEnreg=600\n" "\nFreqEnreg=0\n" MIRDO_EXEMPLE "${MIRDO_EXEMPLE}")
  string(REGEX REPLACE "; NomLib names the driver file[^\n]*\n(;[^\n]*extension[^\n]*\n)?(;[^\n]*\n)*;[^\n]*yourself\\.\n"
         "; NomLib names the driver file, looked for beside this file, in the Windows\n; directory, where the installer put the shipped drivers. The trace is off\n; (FreqEnreg=0): give DirExe a folder every application may write to first.\n"
         MIRDO_EXEMPLE "${MIRDO_EXEMPLE}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/mirdo.ini)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/installation/mirdo-windows.ini
       CONTENT "${MIRDO_EXEMPLE}" @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/installation/mirdo-windows.ini
          DESTINATION ${MIRDO_INSTALL_DONNEES} COMPONENT outil)
  install(FILES LICENSE DESTINATION . COMPONENT documentation)
endif()

# --- documentation and the example client ---
# The pages keep their places relative to each other and to the files they
# link to, so their links hold in the installed folder as in the sources.
file(GLOB MIRDO_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${MIRDO_PAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT documentation)
foreach(pilote simule tcp serie)
  install(FILES pilotes/${pilote}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/pilotes/${pilote}
          COMPONENT documentation)
endforeach()
install(FILES tools/mirdo/FORMAT_TRACE.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/tools/mirdo
        COMPONENT documentation)
install(FILES examples/mirdo.ini DESTINATION ${MIRDO_INSTALL_EXEMPLES} COMPONENT documentation)
install(FILES examples/client/client.c examples/client/CMakeLists.txt examples/client/README.md
              examples/client/mingw-i686.cmake examples/client/mingw-x86_64.cmake
        DESTINATION ${MIRDO_INSTALL_EXEMPLES}/client COMPONENT documentation)

# --- the tool's manual page (native), compressed as Debian keeps them:
# gzip -9n, the best compression and no name or time in the header ---
if(NOT WIN32)
  find_program(MIRDO_GZIP gzip REQUIRED)
  set(MIRDO_MANUEL ${CMAKE_CURRENT_BINARY_DIR}/installation/manuel/mirdo.1.gz)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/installation/manuel)
  add_custom_command(OUTPUT ${MIRDO_MANUEL}
    COMMAND ${MIRDO_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/docs/mirdo.1 > ${MIRDO_MANUEL}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/mirdo.1
    COMMENT "The manual page, gzip -9n")
  add_custom_target(mirdo_manuel ALL DEPENDS ${MIRDO_MANUEL})
  install(FILES ${MIRDO_MANUEL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT outil)
  include(${CMAKE_CURRENT_LIST_DIR}/paquets_deb.cmake)
  mirdo_fichiers_debian()
endif()
