# cmake -P: installs the build, stripped, into a fresh prefix outside the
# sources and the build, checks what went there, runs the installed tool from
# elsewhere, builds the installed example client with the CMake package and
# with the README's compiler command, and runs both on the simulated reader;
# then a C89 program built against the installed headers checks the record
# layouts' header against what usDump hands out. Natively the driver is not
# copied beside mirdo.ini: the library takes it from the installed drivers'
# folder. The variables come from tests/installation/CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/commun.cmake)

# The prefix, the Linux Windows directory and the folder the tool runs from.
dossier_temporaire(EXTERIEUR ${CONSTRUCTION})
set(PREFIXE ${EXTERIEUR}/prefixe)
file(REMOVE_RECURSE ${TRAVAIL})
file(MAKE_DIRECTORY ${TRAVAIL})
executer("cmake --install" ${CMAKE_COMMAND} --install ${CONSTRUCTION} --prefix ${PREFIXE} --strip)

# --- what went where ---
set(attendus
  ${REP_INCLUDE}/mirdo.h ${REP_INCLUDE}/mirdo_statuts.h ${REP_INCLUDE}/mirdo_pilote.h
  ${REP_INCLUDE}/mirdo_types.h ${REP_INCLUDE}/mirdo_enregistrements.h share/mirdo/mirdo.ini
  ${REP_LIB}/cmake/mirdo/mirdoConfig.cmake ${REP_LIB}/cmake/mirdo/mirdoConfigVersion.cmake
  ${REP_DOC}/examples/client/client.c)
if(PLATEFORME STREQUAL "win32")
  set(SUFFIXE_PILOTE .dll)
  set(SUFFIXE_PROGRAMME .exe)
  list(APPEND attendus ${REP_BIN}/MIRDOW32.dll ${REP_BIN}/mirdo.exe
       ${REP_LIB}/libMIRDOW32.dll.a ${REP_LIB}/MIRDOW32.def ${REP_LIB}/MIRDOW32.lib LICENSE
       share/mirdo/mirdo-windows.ini)
  set(produits ${REP_BIN}/MIRDOW32.dll ${REP_BIN}/mirdo.exe)
else()
  set(SUFFIXE_PILOTE .so)
  set(SUFFIXE_PROGRAMME "")
  list(APPEND attendus ${REP_BIN}/mirdo ${REP_LIB}/libmirdo.so.3.5.0 ${REP_LIB}/pkgconfig/mirdo.pc
       ${REP_MAN}/man1/mirdo.1.gz)
  set(produits ${REP_LIB}/libmirdo.so.3.5.0 ${REP_BIN}/mirdo)
endif()
list(APPEND attendus ${REP_DOC}/examples/mirdo.ini ${REP_DOC}/examples/client/mingw-i686.cmake
     ${REP_DOC}/examples/client/mingw-x86_64.cmake
     ${REP_DOC}/pilotes/simule/README.md ${REP_DOC}/tools/mirdo/FORMAT_TRACE.md)
file(GLOB pages RELATIVE ${SOURCES}/docs ${SOURCES}/docs/*.md)
foreach(page IN LISTS pages)
  list(APPEND attendus ${REP_DOC}/docs/${page})
endforeach()
set(PILOTE ${REP_LIB}/mirdo/pilotes/pilote_simule${SUFFIXE_PILOTE})
list(APPEND attendus ${PILOTE})
foreach(f IN LISTS attendus)
  if(NOT EXISTS ${PREFIXE}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(PLATEFORME STREQUAL "posix")
  # The links a client and the loader follow: -lmirdo, then the SONAME.
  file(READ_SYMLINK ${PREFIXE}/${REP_LIB}/libmirdo.so cible)
  file(READ_SYMLINK ${PREFIXE}/${REP_LIB}/libmirdo.so.3 cible3)
  if(NOT cible STREQUAL "libmirdo.so.3" OR NOT cible3 STREQUAL "libmirdo.so.3.5.0")
    message(FATAL_ERROR "libmirdo.so -> ${cible}, libmirdo.so.3 -> ${cible3}")
  endif()
endif()
# Stripped: the debug information stays in the build tree.
foreach(f IN LISTS produits)
  execute_process(COMMAND ${OBJDUMP} -h ${PREFIXE}/${f} OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.debug_")
    message(FATAL_ERROR "installed with its debug information: ${f}")
  endif()
endforeach()
# The guides' links hold; the client's README names only files beside it.
set(fautes "")
verifier_liens(fautes ${PREFIXE}/${REP_DOC})
file(READ ${PREFIXE}/${REP_DOC}/examples/client/README.md lisez_moi)
string(REGEX MATCHALL "[A-Za-z0-9_.-]+\\.cmake" nommes "${lisez_moi}")
foreach(f IN LISTS nommes)
  if(NOT EXISTS ${PREFIXE}/${REP_DOC}/examples/client/${f})
    string(APPEND fautes "the client's README names ${f}, which is not installed beside it\n")
  endif()
endforeach()
if(fautes)
  message(FATAL_ERROR "${fautes}")
endif()

file(GLOB_RECURSE installes RELATIVE ${PREFIXE} ${PREFIXE}/*)
foreach(f IN LISTS installes)
  if(f MATCHES "pilote_test|pilote_incomplet|tests_|benchmark|gtest|mirdo_statique|mirdo_commandes")
    message(FATAL_ERROR "installed although it serves the tests only: ${f}")
  endif()
endforeach()

# --- the Windows directory: mirdo.ini and the simulated driver ---
if(PLATEFORME STREQUAL "win32")
  repertoire_windows(WINDOWS ${EMULATEUR})
else()
  set(WINDOWS ${EXTERIEUR}/windows)
  file(MAKE_DIRECTORY ${WINDOWS})
  set(ENV{MIRDO_WINDIR} ${WINDOWS})
endif()
configuration_essai(ini ${SUFFIXE_PILOTE})

# --- the installed tool, from a folder of its own: the demo first, which
# leaves an installed mirdo.ini alone, then version and exchange on one ---
set(OUTIL ${PREFIXE}/${REP_BIN}/mirdo${SUFFIXE_PROGRAMME})
file(MAKE_DIRECTORY ${EXTERIEUR}/ailleurs)
set(fautes_outil "")
essayer_outil(fautes_outil demo "${EMULATEUR}" ${OUTIL} ${EXTERIEUR}/ailleurs ${PREFIXE} ${SOURCES}
              ${CONSTRUCTION})

# --- the client, built the two ways ---
set(options_cmake -G ${GENERATEUR} -DCMAKE_BUILD_TYPE=${TYPE}
    "-DCMAKE_C_FLAGS=${DRAPEAUX_C}" "-DCMAKE_EXE_LINKER_FLAGS=${DRAPEAUX_LIEN}")
separate_arguments(drapeaux_build UNIX_COMMAND "${DRAPEAUX_C} ${DRAPEAUX_LIEN}")
if(PLATEFORME STREQUAL "win32")
  # The toolchain of the build's width installed beside the client, as its
  # README says; it looks for packages in the mingw root only: name the
  # package's folder.
  if(LARGEUR EQUAL 64)
    set(chaine mingw-x86_64.cmake)
    set(autre_chaine mingw-i686.cmake)
  else()
    set(chaine mingw-i686.cmake)
    set(autre_chaine mingw-x86_64.cmake)
  endif()
  list(APPEND options_cmake -Dmirdo_DIR=${PREFIXE}/${REP_LIB}/cmake/mirdo)
  # A project of the other width is refused by the package, at configure time.
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${PREFIXE}/${REP_DOC}/examples/client
                          -B ${TRAVAIL}/client-autre-largeur ${options_cmake}
                          -DCMAKE_TOOLCHAIN_FILE=${PREFIXE}/${REP_DOC}/examples/client/${autre_chaine}
                  RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
  if(statut EQUAL 0 OR NOT sortie MATCHES "version: ${VERSION_PAQUET} \\(${LARGEUR}bit\\)")
    message(FATAL_ERROR "a project of the other width (${autre_chaine}) was not refused by the "
                        "${LARGEUR}-bit package (status ${statut}):\n${sortie}")
  endif()
  list(APPEND options_cmake -DCMAKE_TOOLCHAIN_FILE=${PREFIXE}/${REP_DOC}/examples/client/${chaine})
else()
  list(APPEND options_cmake -DCMAKE_C_COMPILER=${COMPILATEUR_C} -DCMAKE_PREFIX_PATH=${PREFIXE})
endif()
executer("client: cmake configure" ${CMAKE_COMMAND} -S ${PREFIXE}/${REP_DOC}/examples/client
         -B ${TRAVAIL}/client-cmake ${options_cmake})
executer("client: cmake --build" ${CMAKE_COMMAND} --build ${TRAVAIL}/client-cmake)

set(source_client ${PREFIXE}/${REP_DOC}/examples/client/client.c)
set(options_cc -std=c99 -Wall -Wextra -Werror -pedantic ${drapeaux_build})
file(MAKE_DIRECTORY ${TRAVAIL}/client-cc)
set(client_cc ${TRAVAIL}/client-cc/client${SUFFIXE_PROGRAMME})
if(PLATEFORME STREQUAL "win32")
  executer("client: mingw command" ${COMPILATEUR_C} ${options_cc} ${source_client}
           -I${PREFIXE}/${REP_INCLUDE} -L${PREFIXE}/${REP_LIB} -lMIRDOW32 -o ${client_cc})
  # The DLL beside the program; the CMake build copies it itself.
  file(COPY ${PREFIXE}/${REP_BIN}/MIRDOW32.dll DESTINATION ${TRAVAIL}/client-cc)
else()
  set(ENV{PKG_CONFIG_PATH} ${PREFIXE}/${REP_LIB}/pkgconfig)
  execute_process(COMMAND ${PKG_CONFIG} --cflags --libs mirdo OUTPUT_VARIABLE drapeaux
                  RESULT_VARIABLE statut OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT statut EQUAL 0)
    message(FATAL_ERROR "pkg-config --cflags --libs mirdo failed (${statut})")
  endif()
  separate_arguments(drapeaux UNIX_COMMAND "${drapeaux}")
  executer("client: cc with pkg-config" ${COMPILATEUR_C} ${options_cc} ${source_client}
           ${drapeaux} -o ${client_cc})
endif()
# Each client is run as its README says: the CMake one by the path it
# recorded, the other natively through LD_LIBRARY_PATH.
set(lanceur_0 ${EMULATEUR})
set(lanceur_1 ${EMULATEUR})
if(PLATEFORME STREQUAL "posix")
  set(lanceur_1 ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${PREFIXE}/${REP_LIB})
endif()

# --- the C89 scenario: the ten calls, and the record layouts' header against
# what usDump hands out, built as the clients are ---
set(enregistrements ${TRAVAIL}/client-cc/scenario_c89${SUFFIXE_PROGRAMME})
set(options_c89 -std=c89 -pedantic-errors -Wall -Wextra -Werror ${drapeaux_build}
    ${SOURCES}/tests/installation/scenario_c89.c -I${PREFIXE}/${REP_INCLUDE}
    -o ${enregistrements})
if(PLATEFORME STREQUAL "win32")
  executer("records: C89 with mingw" ${COMPILATEUR_C} ${options_c89} -L${PREFIXE}/${REP_LIB}
           -lMIRDOW32)
else()
  executer("records: C89 with pkg-config" ${COMPILATEUR_C} ${options_c89} ${drapeaux})
endif()

# --- the runs ---
# Each run has a time limit, so that the Windows directory is always cleaned.
set(clients ${TRAVAIL}/client-cmake/client${SUFFIXE_PROGRAMME} ${client_cc})
file(WRITE ${WINDOWS}/mirdo.ini "${ini}")
if(PLATEFORME STREQUAL "win32")
  file(COPY ${PREFIXE}/${PILOTE} DESTINATION ${WINDOWS})
endif()
foreach(commande version exchange)
  essayer_outil(fautes_outil ${commande} "${EMULATEUR}" ${OUTIL} ${EXTERIEUR}/ailleurs ${PREFIXE}
                ${SOURCES} ${CONSTRUCTION})
endforeach()
set(n 0)
foreach(client IN LISTS clients)
  execute_process(COMMAND ${lanceur_${n}} ${client} -a ESSAI -l LECT1 BONJOUR "MIRDO 3.5" TIMEOUT 60
                  RESULT_VARIABLE echo_statut_${n} OUTPUT_VARIABLE echo_sortie_${n}
                  ERROR_VARIABLE echo_sortie_${n})
  execute_process(COMMAND ${lanceur_${n}} ${client} -l INCONNU TIMEOUT 60
                  RESULT_VARIABLE inconnu_statut_${n} OUTPUT_VARIABLE inconnu_sortie_${n}
                  ERROR_VARIABLE inconnu_sortie_${n})
  math(EXPR n "${n} + 1")
endforeach()
execute_process(COMMAND ${lanceur_1} ${enregistrements} TIMEOUT 60
                RESULT_VARIABLE enr_statut OUTPUT_VARIABLE enr_sortie ERROR_VARIABLE enr_sortie)
# What was written into the shared Windows directory goes before any verdict.
if(PLATEFORME STREQUAL "win32")
  get_filename_component(nom_pilote ${PILOTE} NAME)
  file(REMOVE ${WINDOWS}/mirdo.ini ${WINDOWS}/${nom_pilote})
endif()

# --- the verdicts ---
if(NOT enr_statut EQUAL 0 OR NOT enr_sortie MATCHES "the ten calls answered; the six records match")
  message(FATAL_ERROR "the C89 scenario (status ${enr_statut}):\n${enr_sortie}")
endif()
if(fautes_outil)
  message(FATAL_ERROR "the installed tool, run from ${EXTERIEUR}/ailleurs:\n${fautes_outil}")
endif()
set(n 0)
foreach(client IN LISTS clients)
  set(statut "${echo_statut_${n}}")
  set(sortie "${echo_sortie_${n}}")
  if(NOT statut EQUAL 0
     OR NOT sortie MATCHES "answer \\(7 bytes\\): BONJOUR"
     OR NOT sortie MATCHES "answer \\(9 bytes\\): MIRDO 3\\.5"
     OR NOT sortie MATCHES "FinExclusivite +0x0000 CR_OK"
     OR NOT sortie MATCHES "FermerSession +0x0000 CR_OK")
    message(FATAL_ERROR "${client}: status ${statut}, expected 0 and both messages echoed:\n${sortie}")
  endif()
  set(statut "${inconnu_statut_${n}}")
  set(sortie "${inconnu_sortie_${n}}")
  if(NOT statut EQUAL 1 OR NOT sortie MATCHES "OuvrirSession +0x2000 CR_LECTEUR_INCONNU")
    message(FATAL_ERROR "${client} -l INCONNU: status ${statut}, expected 1 and CR_LECTEUR_INCONNU:\n${sortie}")
  endif()
  math(EXPR n "${n} + 1")
endforeach()
file(REMOVE_RECURSE ${TRAVAIL} ${EXTERIEUR})
message(STATUS "${clients}: both messages echoed; an unknown reader refused\n${echo_sortie_0}")
