# Read by cpack for each generator of the win32 build tree's packages
# (CPACK_PROJECT_CONFIG_FILE): when the win64 build tree has been built, the
# packages carry its installation in x64/, its guides aside (those of the
# 32-bit build are the same): the 64-bit library, its import libraries and
# headers, its drivers, its tool and the tool's example. The NSIS script
# knows by CPACK_MIRDO_AVEC_X64.
if(EXISTS "${CPACK_MIRDO_CONSTRUCTION_WIN64}/cmake_install.cmake"
   AND EXISTS "${CPACK_MIRDO_CONSTRUCTION_WIN64}/bin/MIRDOW32.dll")
  if(NOT CPACK_INSTALL_CMAKE_PROJECTS MATCHES ";/x64")
    foreach(composant bibliotheque developpement outil)
      list(APPEND CPACK_INSTALL_CMAKE_PROJECTS
           "${CPACK_MIRDO_CONSTRUCTION_WIN64};mirdo;${composant};/x64")
    endforeach()
  endif()
  set(CPACK_MIRDO_AVEC_X64 ON)
else()
  message(STATUS "No built win64 tree in ${CPACK_MIRDO_CONSTRUCTION_WIN64}: the Windows "
                 "packages carry the 32-bit build only")
  set(CPACK_MIRDO_AVEC_X64 OFF)
endif()
