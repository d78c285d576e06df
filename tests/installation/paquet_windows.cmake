# cmake -P: the win32 packages cpack made, as a Windows user gets them. The
# ZIP's content; then, under wine, the NSIS installer run silently into a
# folder of its own, the installed tool run from elsewhere, a client of the
# MSVC ABI built against the installed MIRDOW32.lib and run, and the silent
# uninstall. The variables come from tests/installation/CMakeLists.txt.
#
# Whatever happens, the installed folder and the files put into the prefix's
# Windows directory are removed before the verdict (the prefix is shared
# with the other win32 tests).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/commun.cmake)

set(nom mirdo-${VERSION}-win32)
foreach(f ${nom}.zip ${nom}.exe)
  if(NOT EXISTS ${PAQUETS}/${f})
    file(GLOB faits ${PAQUETS}/*)
    message(FATAL_ERROR "no ${PAQUETS}/${f}; made: ${faits}")
  endif()
endforeach()

# --- the ZIP: every file, the products stripped ---
file(REMOVE_RECURSE ${TRAVAIL})
file(MAKE_DIRECTORY ${TRAVAIL}/zip)
executer("unzip" ${CMAKE_COMMAND} -E chdir ${TRAVAIL}/zip ${CMAKE_COMMAND} -E tar xf
         ${PAQUETS}/${nom}.zip)
set(contenu bin/MIRDOW32.dll bin/mirdo.exe lib/MIRDOW32.lib lib/libMIRDOW32.dll.a lib/MIRDOW32.def
    include/mirdo.h include/mirdo_statuts.h include/mirdo_pilote.h
    lib/mirdo/pilotes/pilote_simule.dll lib/cmake/mirdo/mirdoConfig.cmake
    share/doc/mirdo/docs/README.md share/doc/mirdo/docs/installation.md
    share/doc/mirdo/examples/mirdo.ini share/doc/mirdo/examples/client/client.c)
foreach(f IN LISTS contenu)
  if(NOT EXISTS ${TRAVAIL}/zip/${nom}/${f})
    message(FATAL_ERROR "not in ${nom}.zip: ${f}")
  endif()
endforeach()
foreach(f bin/MIRDOW32.dll bin/mirdo.exe lib/mirdo/pilotes/pilote_simule.dll)
  execute_process(COMMAND ${OBJDUMP} -h ${TRAVAIL}/zip/${nom}/${f} OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.debug_")
    message(FATAL_ERROR "${nom}.zip: ${f} keeps its debug information")
  endif()
endforeach()

# --- the installer, silently, into a folder of the prefix's drive C ---
string(RANDOM LENGTH 8 ALPHABET 0123456789abcdef hasard)
set(dossier_dos "C:\\mirdo-essai-${hasard}")
execute_process(COMMAND ${EMULATEUR} winepath -u ${dossier_dos} OUTPUT_VARIABLE dossier
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "/$" "" dossier "${dossier}")
repertoire_windows(windows ${EMULATEUR})
set(cle "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\MIRDOW32 ${VERSION}")

# Removes what the test put in the prefix, then stops with `message`.
function(echouer message)
  file(REMOVE_RECURSE ${dossier})
  file(REMOVE ${windows}/mirdo.ini ${windows}/pilote_simule.dll)
  execute_process(COMMAND ${EMULATEUR} reg delete "${cle}" /f OUTPUT_QUIET ERROR_QUIET)
  message(FATAL_ERROR "${message}")
endfunction()

execute_process(COMMAND ${EMULATEUR} ${PAQUETS}/${nom}.exe /S /D=${dossier_dos} TIMEOUT 120
                RESULT_VARIABLE statut)
foreach(f IN LISTS contenu ITEMS Uninstall.exe)
  if(NOT EXISTS ${dossier}/${f})
    echouer("the installer (status ${statut}) put no ${f} into ${dossier}")
  endif()
endforeach()
execute_process(COMMAND ${EMULATEUR} reg query "${cle}" RESULT_VARIABLE statut OUTPUT_QUIET
                ERROR_QUIET)
if(NOT statut EQUAL 0)
  echouer("the installer wrote no uninstall key ${cle}")
endif()

# --- the installed tool, from elsewhere: the demo (before any mirdo.ini),
# then version and exchange on a configuration in the Windows directory ---
file(MAKE_DIRECTORY ${TRAVAIL}/ailleurs)
set(fautes "")
essayer_outil(fautes demo "${EMULATEUR}" ${dossier}/bin/mirdo.exe ${TRAVAIL}/ailleurs ${dossier}
              ${SOURCES} ${CONSTRUCTION})
configuration_essai(ini .dll)
file(WRITE ${windows}/mirdo.ini "${ini}")
file(COPY ${dossier}/lib/mirdo/pilotes/pilote_simule.dll DESTINATION ${windows})
foreach(commande version exchange)
  essayer_outil(fautes ${commande} "${EMULATEUR}" ${dossier}/bin/mirdo.exe ${TRAVAIL}/ailleurs
                ${dossier} ${SOURCES} ${CONSTRUCTION})
endforeach()

# --- a client of the MSVC ABI against the installed MIRDOW32.lib ---
set(msvc ${TRAVAIL}/msvc)
file(MAKE_DIRECTORY ${msvc})
set(etapes compiler noyau lier)
set(compiler ${CLANG} --target=i686-pc-windows-msvc -ffreestanding -fno-builtin -O1 -Wall -Wextra
    -Werror -I${dossier}/include -c ${ESSAIS}/client_msvc.c -o ${msvc}/client_msvc.obj)
set(noyau ${LLVM_DLLTOOL} -m i386 -k -d ${ESSAIS}/kernel32.def -l ${msvc}/kernel32.lib)
set(lier ${LLD_LINK} /nologo /entry:Entree /subsystem:console /nodefaultlib
    ${msvc}/client_msvc.obj ${dossier}/lib/MIRDOW32.lib ${msvc}/kernel32.lib
    /out:${msvc}/client_msvc.exe)
set(client_sortie "")
foreach(etape IN LISTS etapes)
  execute_process(COMMAND ${${etape}} RESULT_VARIABLE statut OUTPUT_VARIABLE sortie
                  ERROR_VARIABLE sortie)
  if(NOT statut EQUAL 0)
    string(APPEND fautes "MSVC client, ${etape}: status ${statut}\n${sortie}\n")
    break()
  endif()
endforeach()
if(EXISTS ${msvc}/client_msvc.exe)
  # Windows finds the DLL beside the program.
  file(COPY ${dossier}/bin/MIRDOW32.dll DESTINATION ${msvc})
  execute_process(COMMAND ${EMULATEUR} ${msvc}/client_msvc.exe LECT1 BONJOUR TIMEOUT 60
                  RESULT_VARIABLE statut OUTPUT_VARIABLE client_sortie ERROR_VARIABLE client_sortie)
  if(NOT statut EQUAL 0 OR NOT client_sortie MATCHES "Echange 0x0000\nanswer BONJOUR\n"
     OR NOT client_sortie MATCHES "FermerSession 0x0000")
    string(APPEND fautes "MSVC client: status ${statut}\n${client_sortie}\n")
  endif()
endif()
file(REMOVE ${windows}/mirdo.ini ${windows}/pilote_simule.dll)

# --- the silent uninstall: only the uninstaller itself is left, which cannot
# remove itself while it runs in place (_?=), and the key is gone ---
execute_process(COMMAND ${EMULATEUR} ${dossier}/Uninstall.exe /S _?=${dossier_dos} TIMEOUT 120
                RESULT_VARIABLE statut)
file(GLOB_RECURSE restes LIST_DIRECTORIES true RELATIVE ${dossier} ${dossier}/*)
if(NOT restes STREQUAL "Uninstall.exe")
  string(APPEND fautes "after the uninstall (status ${statut}), ${dossier} holds: ${restes}\n")
endif()
execute_process(COMMAND ${EMULATEUR} reg query "${cle}" RESULT_VARIABLE statut OUTPUT_QUIET
                ERROR_QUIET)
if(statut EQUAL 0)
  string(APPEND fautes "the uninstall left the key ${cle}\n")
endif()
if(fautes)
  echouer("${fautes}")
endif()
file(REMOVE_RECURSE ${dossier} ${TRAVAIL})
message(STATUS "${nom}.exe installed in ${dossier_dos}, run, uninstalled\n${client_sortie}")
