# cmake -P: the Debian package cpack made, as a user gets it. Its name and
# control fields, its content, then an install into a throwaway root, the
# installed tool run from there, a client built with pkg-config against it,
# and the removal. The variables come from tests/installation/CMakeLists.txt.
#
# The install is dpkg's own (dpkg --root, with its database and the
# package's maintainer scripts), not an unpacking: the scripts run without
# entering the root (--force-script-chrootless) and update that root's
# loader cache through DPKG_ROOT (cmake/debian/postinst). The dependencies
# (libc6, libstdc++6) are those of the machine, not of the empty root:
# --force-depends. dpkg installs as root only; for anyone else the package is
# unpacked with dpkg -x instead, and the same programs run from there.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/commun.cmake)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb ${PAQUETS}/mirdo_${VERSION}-1_${arch}.deb)
if(NOT EXISTS ${deb})
  file(GLOB faits ${PAQUETS}/*.deb)
  message(FATAL_ERROR "no ${deb} (Debian's file name); made: ${faits}")
endif()

# --- the control fields: dpkg-shlibdeps found the dependencies ---
execute_process(COMMAND dpkg-deb -f ${deb} Package Depends Section OUTPUT_VARIABLE champs)
if(NOT champs MATCHES "Package: mirdo\n" OR NOT champs MATCHES "Depends: [^\n]*libc6 \\(>= "
   OR NOT champs MATCHES "libstdc\\+\\+6")
  message(FATAL_ERROR "control fields:\n${champs}")
endif()
execute_process(COMMAND dpkg-deb -I ${deb} shlibs OUTPUT_VARIABLE shlibs)
if(NOT shlibs MATCHES "^libmirdo 3 mirdo")
  message(FATAL_ERROR "shlibs: ${shlibs}")
endif()

# --- the content ---
execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE contenu)
foreach(f usr/bin/mirdo usr/lib/libmirdo.so.3.5.0 "usr/lib/libmirdo.so.3 -> libmirdo.so.3.5.0"
          "usr/lib/libmirdo.so -> libmirdo.so.3" usr/include/mirdo.h usr/include/mirdo_statuts.h
          usr/include/mirdo_pilote.h usr/lib/mirdo/pilotes/pilote_simule.so
          usr/lib/cmake/mirdo/mirdoConfig.cmake usr/lib/pkgconfig/mirdo.pc
          usr/share/man/man1/mirdo.1.gz usr/share/doc/mirdo/docs/README.md
          usr/share/doc/mirdo/docs/installation.md usr/share/doc/mirdo/examples/mirdo.ini
          usr/share/doc/mirdo/examples/client/client.c)
  string(FIND "${contenu}" " ./${f}\n" trouve)
  if(trouve EQUAL -1)
    message(FATAL_ERROR "not in the package: ${f}\n${contenu}")
  endif()
endforeach()
if(contenu MATCHES "pilote_test|pilote_incomplet|tests_|gtest|benchmark")
  message(FATAL_ERROR "the package holds what serves the tests only:\n${contenu}")
endif()

# --- the install into a throwaway root ---
dossier_temporaire(RACINE ${PAQUETS})
file(MAKE_DIRECTORY ${RACINE}/etc ${RACINE}/var/lib/dpkg/info ${RACINE}/var/lib/dpkg/updates)
file(TOUCH ${RACINE}/var/lib/dpkg/status)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(dpkg dpkg --root=${RACINE} --force-script-chrootless --force-depends)
if(uid EQUAL 0)
  executer("dpkg -i" ${dpkg} -i ${deb})
  execute_process(COMMAND dpkg --root=${RACINE} -s mirdo OUTPUT_VARIABLE etat)
  if(NOT etat MATCHES "Status: install ok installed")
    message(FATAL_ERROR "dpkg -s mirdo:\n${etat}")
  endif()
  file(STRINGS ${RACINE}/etc/ld.so.cache cache REGEX "libmirdo\\.so\\.3")
  if(NOT cache)
    message(FATAL_ERROR "the postinst left the root's loader cache without libmirdo.so.3")
  endif()
else()
  executer("dpkg -x" dpkg -x ${deb} ${RACINE})
endif()

# --- the manual page: a page of section 1 that has every command of the tool ---
execute_process(COMMAND gzip -dc ${RACINE}/usr/share/man/man1/mirdo.1.gz OUTPUT_VARIABLE page
                RESULT_VARIABLE statut)
execute_process(COMMAND ${RACINE}/usr/bin/mirdo help OUTPUT_VARIABLE aide)
string(REGEX MATCHALL "\n  mirdo [a-z]+" commandes "${aide}")
if(NOT statut EQUAL 0 OR NOT page MATCHES "^\\.TH MIRDO 1 " OR NOT commandes)
  message(FATAL_ERROR "the manual page (${statut}), or the tool's help:\n${page}\n${aide}")
endif()
foreach(commande IN LISTS commandes)
  string(REGEX REPLACE ".* " "" commande "${commande}")
  if(NOT page MATCHES "\n\\.B ${commande}[ \n]")
    message(FATAL_ERROR "the manual page has no entry for mirdo ${commande}")
  endif()
endforeach()

# --- the installed tool, from elsewhere, and a client built with pkg-config ---
set(ici ${RACINE}/ailleurs)
set(windows ${RACINE}/windows)
file(MAKE_DIRECTORY ${ici} ${windows})
set(ENV{MIRDO_WINDIR} ${windows})
set(fautes "")
essayer_outil(fautes demo "" ${RACINE}/usr/bin/mirdo ${ici} ${RACINE} ${SOURCES} ${CONSTRUCTION})
configuration_essai(ini .so)
file(WRITE ${windows}/mirdo.ini "${ini}")
file(COPY ${RACINE}/usr/lib/mirdo/pilotes/pilote_simule.so DESTINATION ${windows})
foreach(commande version exchange)
  essayer_outil(fautes ${commande} "" ${RACINE}/usr/bin/mirdo ${ici} ${RACINE} ${SOURCES}
                ${CONSTRUCTION})
endforeach()
if(fautes)
  message(FATAL_ERROR "the packaged tool, run from ${ici}:\n${fautes}")
endif()

set(ENV{PKG_CONFIG_PATH} ${RACINE}/usr/lib/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs mirdo OUTPUT_VARIABLE drapeaux
                RESULT_VARIABLE statut OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT statut EQUAL 0 OR NOT drapeaux MATCHES "-L${RACINE}/usr/lib[^ ]* -lmirdo")
  message(FATAL_ERROR "pkg-config --cflags --libs mirdo (${statut}): ${drapeaux}")
endif()
separate_arguments(drapeaux UNIX_COMMAND "${drapeaux}")
executer("client: cc with pkg-config" ${COMPILATEUR_C} -std=c99 -Wall -Wextra -Werror -pedantic
         ${RACINE}/usr/share/doc/mirdo/examples/client/client.c ${drapeaux} -o ${ici}/client)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${RACINE}/usr/lib
                        ${ici}/client -l LECT1 BONJOUR
                WORKING_DIRECTORY ${ici} TIMEOUT 60
                RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
if(NOT statut EQUAL 0 OR NOT sortie MATCHES "answer \\(7 bytes\\): BONJOUR")
  message(FATAL_ERROR "the client built against the package: status ${statut}\n${sortie}")
endif()

# --- the removal leaves none of the package's files ---
if(uid EQUAL 0)
  executer("dpkg -P" ${dpkg} -P mirdo)
  foreach(f usr/bin/mirdo usr/lib/libmirdo.so.3 usr/share/doc/mirdo usr/include/mirdo.h)
    if(EXISTS ${RACINE}/${f})
      message(FATAL_ERROR "still there after dpkg -P: ${f}")
    endif()
  endforeach()
  file(STRINGS ${RACINE}/etc/ld.so.cache cache REGEX "libmirdo\\.so\\.3")
  if(cache)
    message(FATAL_ERROR "the postrm left libmirdo.so.3 in the root's loader cache")
  endif()
endif()
file(REMOVE_RECURSE ${RACINE})
if(uid EQUAL 0)
  message(STATUS "${deb}: installed with dpkg --root, run, purged")
else()
  message(STATUS "${deb}: unpacked with dpkg -x (uid ${uid}: dpkg installs as root only), run")
endif()
