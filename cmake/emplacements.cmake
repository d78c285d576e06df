# The installed layout, shared by the installation rules and the tool: the
# tool finds the library, the simulated driver and the example configuration
# from its own folder, through the relative paths set here
# (tools/mirdo/commandes/emplacements.h), so an installed copy works under any prefix.
include(GNUInstallDirs)

set(MIRDO_INSTALL_PILOTES ${CMAKE_INSTALL_LIBDIR}/mirdo/pilotes)
set(MIRDO_INSTALL_CMAKE ${CMAKE_INSTALL_LIBDIR}/cmake/mirdo)
# The examples the guides link to, and the example the tool's demo plays,
# kept out of the documentation's folder, which a program must not need.
set(MIRDO_INSTALL_EXEMPLES ${CMAKE_INSTALL_DOCDIR}/examples)
set(MIRDO_INSTALL_DONNEES ${CMAKE_INSTALL_DATADIR}/mirdo)
if(WIN32)
  # A DLL goes with the programs: Windows finds it beside them.
  set(MIRDO_INSTALL_BIBLIOTHEQUE ${CMAKE_INSTALL_BINDIR})
else()
  set(MIRDO_INSTALL_BIBLIOTHEQUE ${CMAKE_INSTALL_LIBDIR})
endif()

# The folder `dossier` (relative to the prefix, or absolute) seen from the
# programs' folder, "/"-separated; empty for the programs' folder itself.
function(mirdo_depuis_bin variable dossier)
  set(complet ${dossier})
  if(NOT IS_ABSOLUTE ${complet})
    set(complet ${CMAKE_INSTALL_PREFIX}/${dossier})
  endif()
  file(RELATIVE_PATH relatif ${CMAKE_INSTALL_FULL_BINDIR} ${complet})
  set(${variable} "${relatif}" PARENT_SCOPE)
endfunction()
# The drivers' folder seen from the library's folder, for the native
# library, which looks there for a driver missing from MIRDO_WINDIR.
file(RELATIVE_PATH MIRDO_PILOTES_DEPUIS_BIBLIOTHEQUE
     ${CMAKE_INSTALL_PREFIX}/${MIRDO_INSTALL_BIBLIOTHEQUE} ${CMAKE_INSTALL_PREFIX}/${MIRDO_INSTALL_PILOTES})
mirdo_depuis_bin(MIRDO_VERS_BIBLIOTHEQUE ${MIRDO_INSTALL_BIBLIOTHEQUE})
mirdo_depuis_bin(MIRDO_VERS_PILOTES ${MIRDO_INSTALL_PILOTES})
mirdo_depuis_bin(MIRDO_VERS_EXEMPLES ${MIRDO_INSTALL_DONNEES})
