# cmake --install: what a client developer needs and nothing of the tests.
#
#   include/                     the public headers
#   lib/ (native)                libmirdo.so.3.5.0 and its links libmirdo.so.3, libmirdo.so
#   bin/ (win32)                 MIRDOW32.dll
#   lib/ (win32)                 libMIRDOW32.dll.a (mingw import library), MIRDOW32.lib
#                                (MSVC import library), MIRDOW32.def
#   bin/                         the tool mirdo
#   share/man/man1/ (native)     mirdo.1.gz, the tool's manual page
#   lib/mirdo/pilotes/           pilote_simule, pilote_tcp, pilote_serie, on both builds: the library loads
#                                drivers from the Windows directory (MIRDO_WINDIR), never
#                                from bin/ or PATH, so they are kept apart to be copied there
#   lib/cmake/mirdo/             find_package(mirdo): mirdo::mirdo
#   lib/pkgconfig/mirdo.pc       (native)
#   share/doc/mirdo/             every page of docs/ in docs/, and what they link to at
#                                its place in the sources (pilotes/*/README.md,
#                                tools/mirdo/FORMAT_TRACE.md, examples/: mirdo.ini and
#                                the example client), so that every link holds
#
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
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(TARGETS mirdo mirdo_entetes EXPORT mirdoTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32)
  install(FILES ${MIRDO_DEF_DECOREE} ${MIRDO_LIB_MSVC} DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

if(TARGET mirdo_outil)
  install(TARGETS mirdo_outil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# A driver is a MODULE library: its LIBRARY destination holds on both builds.
install(TARGETS pilote_simule pilote_tcp pilote_serie LIBRARY DESTINATION ${MIRDO_INSTALL_PILOTES})

# --- find_package(mirdo) ---
install(EXPORT mirdoTargets NAMESPACE mirdo:: DESTINATION ${MIRDO_INSTALL_CMAKE})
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
        DESTINATION ${MIRDO_INSTALL_CMAKE})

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
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

# --- documentation and the example client ---
# The pages keep their places relative to each other and to the files they
# link to, so their links hold in the installed folder as in the sources.
file(GLOB MIRDO_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${MIRDO_PAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
foreach(pilote simule tcp serie)
  install(FILES pilotes/${pilote}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/pilotes/${pilote})
endforeach()
install(FILES tools/mirdo/FORMAT_TRACE.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/tools/mirdo)
install(FILES examples/mirdo.ini DESTINATION ${MIRDO_INSTALL_EXEMPLES})
install(FILES examples/client/client.c examples/client/CMakeLists.txt examples/client/README.md
              examples/client/mingw-i686.cmake
        DESTINATION ${MIRDO_INSTALL_EXEMPLES}/client)

# --- the tool's manual page (native), compressed as Debian keeps them ---
if(NOT WIN32)
  set(MIRDO_MANUEL ${CMAKE_CURRENT_BINARY_DIR}/installation/mirdo.1.gz)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/mirdo.1)
  file(ARCHIVE_CREATE OUTPUT ${MIRDO_MANUEL} PATHS ${PROJECT_SOURCE_DIR}/docs/mirdo.1
       FORMAT raw COMPRESSION GZip)
  install(FILES ${MIRDO_MANUEL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
