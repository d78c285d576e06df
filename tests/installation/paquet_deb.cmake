# cmake -P: the three Debian packages cpack made, as a user gets them. Their
# names, control fields and content, lintian's verdict, then the three
# installed together into a throwaway root, the installed tool run from
# there on a configuration that names the drivers by file name alone (nothing
# copied beside mirdo.ini), a client built with pkg-config against
# libmirdo-dev, and the removal. The variables come from
# tests/installation/CMakeLists.txt.
#
# The install is dpkg's own (dpkg --root, with its database), not an
# unpacking. The dependencies (libc6, libstdc++6) are those of the machine,
# not of the empty root: --force-depends; that root has no libc-bin, so
# libc's ldconfig trigger is not run there (scripts/essai-paquets-debian
# installs the packages into a whole new Debian system, and checks it). dpkg
# installs as root only; for anyone else the packages are unpacked with
# dpkg -x instead, and the same programs run from there.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/commun.cmake)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(noms libmirdo3 libmirdo-dev mirdo)
set(debs "")
foreach(nom IN LISTS noms)
  set(deb_${nom} ${PAQUETS}/${nom}_${VERSION}-1_${arch}.deb)
  if(NOT EXISTS ${deb_${nom}})
    file(GLOB faits ${PAQUETS}/*.deb)
    message(FATAL_ERROR "no ${deb_${nom}} (Debian's file name); made: ${faits}")
  endif()
  list(APPEND debs ${deb_${nom}})
endforeach()

# --- the control fields: names, sections, dependencies ---
set(attendus_libmirdo3 "Section: libs" "Depends: [^\n]*libc6 \\(>= " "libstdc\\+\\+6")
set(attendus_libmirdo-dev "Section: libdevel" "Depends: libmirdo3 \\(= ${VERSION}-1\\)")
set(attendus_mirdo "Section: utils" "Depends: libmirdo3 \\(= ${VERSION}-1\\)")
foreach(nom IN LISTS noms)
  execute_process(COMMAND dpkg-deb -f ${deb_${nom}} Package Depends Section Maintainer
                  OUTPUT_VARIABLE champs)
  foreach(motif "Package: ${nom}\n" "Maintainer: MIRDOW32 developers <mirdo@mirdow32.org>"
                ${attendus_${nom}})
    if(NOT champs MATCHES "${motif}")
      message(FATAL_ERROR "${nom}: no field matching ${motif}:\n${champs}")
    endif()
  endforeach()
endforeach()
execute_process(COMMAND dpkg-deb -I ${deb_libmirdo3} shlibs OUTPUT_VARIABLE shlibs)
execute_process(COMMAND dpkg-deb -I ${deb_libmirdo3} triggers OUTPUT_VARIABLE declencheurs)
execute_process(COMMAND dpkg-deb -I ${deb_libmirdo3} OUTPUT_VARIABLE controle)
if(NOT shlibs MATCHES "^libmirdo 3 libmirdo3 " OR NOT declencheurs STREQUAL "activate-noawait ldconfig\n"
   OR controle MATCHES "postinst|postrm")
  message(FATAL_ERROR "libmirdo3: shlibs \"${shlibs}\", triggers \"${declencheurs}\"; "
                      "the loader's cache through the trigger only:\n${controle}")
endif()

# --- the content: each file in its package, and nothing of the tests ---
set(contenu_libmirdo3 usr/lib/libmirdo.so.3.5.0 "usr/lib/libmirdo.so.3 -> libmirdo.so.3.5.0"
    usr/lib/mirdo/pilotes/pilote_simule.so usr/lib/mirdo/pilotes/pilote_tcp.so
    usr/lib/mirdo/pilotes/pilote_serie.so)
set(contenu_libmirdo-dev "usr/lib/libmirdo.so -> libmirdo.so.3" usr/include/mirdo.h
    usr/include/mirdo_statuts.h usr/include/mirdo_types.h usr/include/mirdo_enregistrements.h
    usr/include/mirdo_pilote.h usr/lib/cmake/mirdo/mirdoConfig.cmake usr/lib/pkgconfig/mirdo.pc)
set(contenu_mirdo usr/bin/mirdo usr/share/man/man1/mirdo.1.gz usr/share/mirdo/mirdo.ini
    usr/share/doc/mirdo/docs/README.md usr/share/doc/mirdo/docs/installation.md
    usr/share/doc/mirdo/examples/mirdo.ini usr/share/doc/mirdo/examples/client/client.c)
foreach(nom IN LISTS noms)
  execute_process(COMMAND dpkg-deb -c ${deb_${nom}} OUTPUT_VARIABLE contenu)
  foreach(f IN LISTS contenu_${nom} ITEMS usr/share/doc/${nom}/copyright
            usr/share/doc/${nom}/changelog.Debian.gz)
    string(FIND "${contenu}" " ./${f}\n" trouve)
    if(trouve EQUAL -1)
      message(FATAL_ERROR "not in ${nom}: ${f}\n${contenu}")
    endif()
  endforeach()
  if(contenu MATCHES "pilote_test|pilote_incomplet|tests_|gtest|benchmark|LICENSE")
    message(FATAL_ERROR "${nom} holds what serves the tests, or a licence file beside its "
                        "copyright:\n${contenu}")
  endif()
  # A shared library is not a program.
  if(contenu MATCHES "-rwx[^\n]*\\.so[.0-9]*\n")
    message(FATAL_ERROR "${nom}: a shared object with the executable bit:\n${contenu}")
  endif()
endforeach()

# --- lintian: no error (each remaining warning is justified in docs/decisions.md) ---
find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message(FATAL_ERROR "lintian not found (Debian package lintian)")
endif()
execute_process(COMMAND ${LINTIAN} --no-cfg ${debs} RESULT_VARIABLE statut
                OUTPUT_VARIABLE avis ERROR_VARIABLE avis)
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" remarques "${avis}")
set(justifiees "initial-upload-closes-no-bugs|pkg-config-unavailable-for-cross-compilation")
foreach(r IN LISTS remarques)
  if(r MATCHES "E: " OR NOT r MATCHES "${justifiees}")
    message(FATAL_ERROR "lintian (${statut}):\n${avis}")
  endif()
endforeach()

# --- the three installed together into a throwaway root ---
dossier_temporaire(RACINE ${PAQUETS})
file(MAKE_DIRECTORY ${RACINE}/etc ${RACINE}/var/lib/dpkg/info ${RACINE}/var/lib/dpkg/updates)
file(TOUCH ${RACINE}/var/lib/dpkg/status)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(dpkg dpkg --root=${RACINE} --force-script-chrootless --force-depends)
if(uid EQUAL 0)
  executer("dpkg -i" ${dpkg} -i ${debs})
  foreach(nom IN LISTS noms)
    execute_process(COMMAND dpkg --root=${RACINE} -s ${nom} OUTPUT_VARIABLE etat)
    if(NOT etat MATCHES "Status: install ok installed")
      message(FATAL_ERROR "dpkg -s ${nom}:\n${etat}")
    endif()
  endforeach()
else()
  foreach(deb IN LISTS debs)
    executer("dpkg -x" dpkg -x ${deb} ${RACINE})
  endforeach()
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

# --- the installed tool, from elsewhere, on a configuration that names the
# drivers by file name only: they are taken from /usr/lib/mirdo/pilotes ---
set(ici ${RACINE}/ailleurs)
set(windows ${RACINE}/windows)
file(MAKE_DIRECTORY ${ici} ${windows})
set(ENV{MIRDO_WINDIR} ${windows})
set(fautes "")
essayer_outil(fautes demo "" ${RACINE}/usr/bin/mirdo ${ici} ${RACINE} ${SOURCES} ${CONSTRUCTION})
configuration_essai(ini .so)
file(WRITE ${windows}/mirdo.ini "${ini}")
foreach(commande version exchange)
  essayer_outil(fautes ${commande} "" ${RACINE}/usr/bin/mirdo ${ici} ${RACINE} ${SOURCES}
                ${CONSTRUCTION})
endforeach()
# The TCP driver too, named pilote_tcp.so: mirdo check finds it installed.
string(APPEND ini "[Protocole2]\nNomLib=pilote_tcp.so\n")
string(REPLACE "NbCanaux=1" "NbCanaux=2" ini "${ini}")
string(APPEND ini "[Canal2]\nTcanal=2\nIndex=2\nProtocole=2\nNbPAD=1\n"
                  "Caracteristiques=127.0.0.1:1 T=100\n[Canal2.PAD1]\nPAD=0\nNbLAD=1\n"
                  "[Canal2.PAD1.LAD1]\nLAD=1\nNomLAD=TCP1\n")
file(WRITE ${windows}/mirdo.ini "${ini}")
execute_process(COMMAND ${RACINE}/usr/bin/mirdo check WORKING_DIRECTORY ${ici} TIMEOUT 60
                RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
if(NOT statut EQUAL 0
   OR NOT sortie MATCHES "file +${RACINE}/usr/lib/mirdo/pilotes/pilote_tcp\\.so\n +entry points +all nine")
  string(APPEND fautes "mirdo check, pilote_tcp.so from the installed drivers' folder "
                       "(status ${statut}):\n${sortie}\n")
endif()
file(GLOB copies ${windows}/*.so)
if(copies)
  string(APPEND fautes "drivers were copied beside mirdo.ini: ${copies}\n")
endif()
if(fautes)
  message(FATAL_ERROR "the packaged tool, run from ${ici}:\n${fautes}")
endif()

# --- a client built with pkg-config against libmirdo-dev ---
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
  message(FATAL_ERROR "the client built against the packages: status ${statut}\n${sortie}")
endif()

# --- the removal leaves none of the packages' files ---
if(uid EQUAL 0)
  executer("dpkg -P" ${dpkg} -P ${noms})
  foreach(f usr/bin/mirdo usr/lib/libmirdo.so.3 usr/lib/mirdo usr/share/doc/mirdo
            usr/share/doc/libmirdo3 usr/include/mirdo.h usr/share/mirdo)
    if(EXISTS ${RACINE}/${f})
      message(FATAL_ERROR "still there after dpkg -P: ${f}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE ${RACINE})
if(uid EQUAL 0)
  message(STATUS "${debs}: installed together with dpkg --root, run, purged")
else()
  message(STATUS "${debs}: unpacked with dpkg -x (uid ${uid}: dpkg installs as root only), run")
endif()
