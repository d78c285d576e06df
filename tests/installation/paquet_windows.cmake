# cmake -P: the win32 packages cpack made, as a Windows site gets them. The
# ZIP's content; then, under wine, the NSIS installer run silently with its
# drop-in, as a site with applications built against MIRDOW32.dll years ago
# runs it:
#   1. a site's own file under a shipped driver's name is in the Windows
#      directory; the installer puts MIRDOW32.dll in the system folder for
#      32-bit libraries, the drivers and the example mirdo.ini in the Windows
#      directory, and one uninstall entry MIRDOW32 with its version;
#   2. an application in a folder of its own that imports MIRDOW32.dll, with
#      no copy beside it, runs on the example; so does a client of the MSVC
#      ABI built against the installed MIRDOW32.lib, and the installed tool;
#   3. the site edits mirdo.ini; a newer version installed over it upgrades
#      the one entry in place and leaves that mirdo.ini as it was;
#   4. the silent uninstall leaves the site's mirdo.ini and its own driver
#      file, and nothing else of ours;
#   5. an install and an uninstall on a Windows directory without mirdo.ini
#      leave none (the example, unedited, goes); /FOLDERONLY touches nothing
#      of the system, and the installed tool's demo runs there.
# The variables come from tests/installation/CMakeLists.txt.
#
# Whatever happens, what the test put into the prefix (the installed folder,
# the system folder's DLL, the Windows directory's files, the registry key)
# is removed before the verdict: the prefix is shared with the other win32
# tests.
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
    include/mirdo.h include/mirdo_statuts.h include/mirdo_pilote.h include/mirdo_types.h
    include/mirdo_enregistrements.h LICENSE
    lib/mirdo/pilotes/pilote_simule.dll lib/mirdo/pilotes/pilote_tcp.dll
    lib/mirdo/pilotes/pilote_serie.dll lib/cmake/mirdo/mirdoConfig.cmake
    share/mirdo/mirdo.ini share/mirdo/mirdo-windows.ini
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

# --- the places: the installation folder, the system folder for 32-bit
# libraries (SysWOW64 in a 64-bit prefix, System32 in a 32-bit one), the
# Windows directory, the uninstall entry as a 32-bit program sees it ---
string(RANDOM LENGTH 8 ALPHABET 0123456789abcdef hasard)
set(dossier_dos "C:\\mirdo-essai-${hasard}")
execute_process(COMMAND ${EMULATEUR} winepath -u ${dossier_dos} OUTPUT_VARIABLE dossier
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "/$" "" dossier "${dossier}")
repertoire_windows(windows ${EMULATEUR})
if(IS_DIRECTORY ${windows}/syswow64)
  set(systeme ${windows}/syswow64)
else()
  set(systeme ${windows}/system32)
endif()
set(desinstallation "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall")
set(cle "${desinstallation}\\MIRDOW32")
set(pilotes pilote_simule.dll pilote_tcp.dll pilote_serie.dll)
foreach(f mirdo.ini ${pilotes})
  if(EXISTS ${windows}/${f})
    message(FATAL_ERROR "${windows}/${f} is there before the test: a run left it, or a test "
                        "that holds the repertoire_windows lock did")
  endif()
endforeach()

# Removes what the test put in the prefix.
function(nettoyer)
  file(REMOVE_RECURSE ${dossier})
  file(REMOVE ${systeme}/MIRDOW32.dll ${windows}/mirdo.ini)
  foreach(f IN LISTS pilotes)
    file(REMOVE ${windows}/${f})
  endforeach()
  execute_process(COMMAND ${EMULATEUR} reg delete "${cle}" /f /reg:32 OUTPUT_QUIET ERROR_QUIET)
endfunction()
function(echouer message)
  nettoyer()
  message(FATAL_ERROR "${message}")
endfunction()

# The value `nom` of the uninstall entry, empty when the entry is not there.
function(lire_entree variable nom)
  execute_process(COMMAND ${EMULATEUR} reg query "${cle}" /v ${nom} /reg:32
                  OUTPUT_VARIABLE sortie ERROR_QUIET)
  set(valeur "")
  if(sortie MATCHES "${nom} +REG_[A-Z]+ +([^\r\n]*)")
    set(valeur "${CMAKE_MATCH_1}")
  endif()
  set(${variable} "${valeur}" PARENT_SCOPE)
endfunction()

# The uninstall entries whose name holds MIRDOW32.
function(entrees_mirdo variable)
  execute_process(COMMAND ${EMULATEUR} reg query "${desinstallation}" /reg:32
                  OUTPUT_VARIABLE sortie ERROR_QUIET)
  string(REGEX MATCHALL "Uninstall\\\\[^\r\n]*MIRDOW32[^\r\n]*" trouvees "${sortie}")
  set(${variable} "${trouvees}" PARENT_SCOPE)
endfunction()

# Runs an installer (or an uninstaller) silently; `...` its arguments.
function(installer etape programme)
  execute_process(COMMAND ${EMULATEUR} ${programme} /S ${ARGN} TIMEOUT 120
                  RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
  if(NOT statut EQUAL 0)
    echouer("${etape}: ${programme} answered ${statut}\n${sortie}")
  endif()
endfunction()

# --- 1. the install with its drop-in, over a site's own file ---
set(fichier_site "a driver of the site's own, not ours\n")
file(WRITE ${windows}/pilote_serie.dll "${fichier_site}")
installer("install" ${PAQUETS}/${nom}.exe /D=${dossier_dos})
foreach(f IN LISTS contenu ITEMS Uninstall.exe)
  if(NOT EXISTS ${dossier}/${f})
    echouer("the installer put no ${f} into ${dossier}")
  endif()
endforeach()
foreach(f ${systeme}/MIRDOW32.dll ${windows}/mirdo.ini ${windows}/pilote_simule.dll
          ${windows}/pilote_tcp.dll)
  if(NOT EXISTS ${f})
    echouer("the drop-in did not put ${f}")
  endif()
endforeach()
file(READ ${windows}/pilote_serie.dll serie)
file(READ ${dossier}/share/mirdo/mirdo-windows.ini exemple)
file(READ ${windows}/mirdo.ini ini_installe)
if(serie STREQUAL fichier_site OR NOT ini_installe STREQUAL exemple)
  echouer("the shipped pilote_serie.dll is not in place, or mirdo.ini is not the example")
endif()
lire_entree(version DisplayVersion)
lire_entree(icone DisplayIcon)
entrees_mirdo(entrees)
execute_process(COMMAND ${EMULATEUR} winepath -u "${icone}" OUTPUT_VARIABLE icone_unix
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version STREQUAL VERSION OR NOT entrees MATCHES "^Uninstall\\\\MIRDOW32$"
   OR NOT icone MATCHES "\\.exe$" OR NOT EXISTS "${icone_unix}")
  echouer("the uninstall entry: version \"${version}\", icon \"${icone}\", entries ${entrees}")
endif()

# --- 2. an application of its own folder, with no MIRDOW32.dll beside it ---
set(application ${TRAVAIL}/application)
file(MAKE_DIRECTORY ${application})
executer("the application: mingw" ${COMPILATEUR_C} -std=c99 -Wall -Wextra -Werror
         ${dossier}/share/doc/mirdo/examples/client/client.c -I${dossier}/include
         -L${dossier}/lib -lMIRDOW32 -o ${application}/client.exe)
set(fautes "")
execute_process(COMMAND ${EMULATEUR} ${application}/client.exe -l ECHO BONJOUR TIMEOUT 60
                RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
if(NOT statut EQUAL 0 OR NOT sortie MATCHES "answer \\(7 bytes\\): BONJOUR")
  string(APPEND fautes "an application with no DLL beside it, on the example (status ${statut}):\n${sortie}\n")
endif()

# The client of the MSVC ABI against the installed MIRDOW32.lib, in a folder
# of its own too.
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
  execute_process(COMMAND ${EMULATEUR} ${msvc}/client_msvc.exe MIROIR BONJOUR TIMEOUT 60
                  RESULT_VARIABLE statut OUTPUT_VARIABLE client_sortie ERROR_VARIABLE client_sortie)
  if(NOT statut EQUAL 0 OR NOT client_sortie MATCHES "Echange 0x0000\nanswer BONJOUR\n"
     OR NOT client_sortie MATCHES "FermerSession 0x0000")
    string(APPEND fautes "MSVC client: status ${statut}\n${client_sortie}\n")
  endif()
endif()

# --- 3. the site edits mirdo.ini; the installed tool works on it; a newer
# version upgrades in place ---
configuration_essai(ini .dll)
file(WRITE ${windows}/mirdo.ini "${ini}")
file(MAKE_DIRECTORY ${TRAVAIL}/ailleurs)
foreach(commande version exchange)
  essayer_outil(fautes ${commande} "${EMULATEUR}" ${dossier}/bin/mirdo.exe ${TRAVAIL}/ailleurs
                ${dossier} ${SOURCES} ${CONSTRUCTION})
endforeach()
set(suivante ${VERSION}.1)
execute_process(COMMAND ${CPACK} -G NSIS --config ${CONSTRUCTION}/CPackConfig.cmake
                        -B ${TRAVAIL}/suivante -D CPACK_PACKAGE_VERSION=${suivante}
                        -D CPACK_PACKAGE_FILE_NAME=mirdo-${suivante}-win32
                RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
if(NOT statut EQUAL 0)
  echouer("cpack of the version ${suivante}: ${statut}\n${sortie}")
endif()
installer("upgrade" ${TRAVAIL}/suivante/mirdo-${suivante}-win32.exe)
lire_entree(version DisplayVersion)
lire_entree(emplacement InstallLocation)
entrees_mirdo(entrees)
file(READ ${windows}/mirdo.ini ini_apres)
if(NOT version STREQUAL suivante OR NOT entrees MATCHES "^Uninstall\\\\MIRDOW32$"
   OR NOT emplacement STREQUAL dossier_dos)
  string(APPEND fautes "after the upgrade: version \"${version}\" in \"${emplacement}\", "
                       "entries ${entrees}\n")
endif()
if(NOT ini_apres STREQUAL ini)
  string(APPEND fautes "the upgrade changed the site's mirdo.ini:\n${ini_apres}\n")
endif()
if(NOT EXISTS ${systeme}/MIRDOW32.dll OR NOT EXISTS ${dossier}/bin/MIRDOW32.dll)
  string(APPEND fautes "after the upgrade the library is missing\n")
endif()

# --- 4. the uninstall: the site's mirdo.ini and its own file stay, nothing
# of ours does. The uninstaller, run in place (_?=), cannot remove itself ---
installer("uninstall" ${dossier}/Uninstall.exe _?=${dossier_dos})
file(GLOB_RECURSE restes LIST_DIRECTORIES true RELATIVE ${dossier} ${dossier}/*)
if(NOT restes STREQUAL "Uninstall.exe")
  string(APPEND fautes "after the uninstall ${dossier} holds: ${restes}\n")
endif()
foreach(f ${systeme}/MIRDOW32.dll ${windows}/pilote_simule.dll ${windows}/pilote_tcp.dll)
  if(EXISTS ${f})
    string(APPEND fautes "the uninstall left ${f}\n")
  endif()
endforeach()
file(READ ${windows}/mirdo.ini ini_apres)
file(READ ${windows}/pilote_serie.dll serie)
if(NOT ini_apres STREQUAL ini OR NOT serie STREQUAL fichier_site)
  string(APPEND fautes "the uninstall did not leave the site's mirdo.ini and pilote_serie.dll "
                       "as they were\n")
endif()
entrees_mirdo(entrees)
if(entrees)
  string(APPEND fautes "the uninstall left the entries ${entrees}\n")
endif()
nettoyer()

# --- 5. on a Windows directory without mirdo.ini: the unedited example goes
# with the uninstall; /FOLDERONLY puts nothing in the system's folders ---
installer("install, no mirdo.ini" ${PAQUETS}/${nom}.exe /D=${dossier_dos})
if(NOT EXISTS ${windows}/mirdo.ini)
  string(APPEND fautes "no example mirdo.ini where there was none\n")
endif()
installer("uninstall, the example unedited" ${dossier}/Uninstall.exe _?=${dossier_dos})
foreach(f mirdo.ini ${pilotes})
  if(EXISTS ${windows}/${f})
    string(APPEND fautes "the uninstall left ${windows}/${f}, which the installer put\n")
  endif()
endforeach()
nettoyer()
installer("install /FOLDERONLY" ${PAQUETS}/${nom}.exe /FOLDERONLY /D=${dossier_dos})
foreach(f ${systeme}/MIRDOW32.dll ${windows}/mirdo.ini ${windows}/pilote_simule.dll)
  if(EXISTS ${f})
    string(APPEND fautes "/FOLDERONLY put ${f}\n")
  endif()
endforeach()
if(NOT EXISTS ${dossier}/bin/MIRDOW32.dll)
  string(APPEND fautes "/FOLDERONLY did not install the folder\n")
endif()
# The demo needs a Windows directory without mirdo.ini: it never replaces one.
essayer_outil(fautes demo "${EMULATEUR}" ${dossier}/bin/mirdo.exe ${TRAVAIL}/ailleurs ${dossier}
              ${SOURCES} ${CONSTRUCTION})
installer("uninstall /FOLDERONLY" ${dossier}/Uninstall.exe _?=${dossier_dos})

if(fautes)
  echouer("${fautes}")
endif()
nettoyer()
file(REMOVE_RECURSE ${TRAVAIL})
message(STATUS "${nom}.exe: drop-in installed in ${dossier_dos}, an application of its own "
               "folder run, upgraded to ${suivante} in place, uninstalled\n${client_sortie}")
