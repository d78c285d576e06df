# cmake -P: the Windows packages cpack made in the win32 build tree, as a
# Windows site gets them: the 32-bit build, and the 64-bit one in x64/ when
# the win64 build tree was built (CONSTRUCTION_WIN64). The ZIP's content;
# then, under wine (a 64-bit prefix), the NSIS installer run silently with
# its drop-in, as a site with applications built against MIRDOW32.dll runs it:
#   1. a site's own file under a shipped driver's name is in the Windows
#      directory; the installer puts the 32-bit MIRDOW32.dll in SysWOW64 (the
#      system folder for 32-bit libraries), the 64-bit one and its drivers in
#      System32, the 32-bit drivers and the example mirdo.ini in the Windows
#      directory, and one uninstall entry MIRDOW32 with its version;
#   2. applications in folders of their own that import MIRDOW32.dll, with no
#      copy beside them, run on the example: the example client built with
#      mingw and a client of the MSVC ABI built against the installed
#      MIRDOW32.lib (a full scenario: the ten calls, both contexts, both trees
#      dumped), of each width;
#   3. the site edits mirdo.ini; the installed tools of both widths work on
#      it; a newer version installed over it upgrades the one entry in place
#      and leaves that mirdo.ini as it was;
#   4. the silent uninstall leaves the site's mirdo.ini and its own driver
#      file, and nothing else of ours;
#   5. an install and an uninstall on a Windows directory without mirdo.ini
#      leave none (the example, unedited, goes); /FOLDERONLY touches nothing
#      of the system, and the installed tool's demo runs there;
#   6. in a throwaway 32-bit prefix (a 32-bit Windows), the installer refuses
#      the 64-bit library and installs the rest.
# The variables come from tests/installation/CMakeLists.txt.
#
# Whatever happens, what the test put into the prefix (the installed folder,
# the system folders' files, the Windows directory's files, the registry key)
# is removed before the verdict: the prefix is shared with the other Windows
# tests.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/commun.cmake)

set(nom mirdo-${VERSION}-windows)
foreach(f ${nom}.zip ${nom}.exe)
  if(NOT EXISTS ${PAQUETS}/${f})
    file(GLOB faits ${PAQUETS}/*)
    message(FATAL_ERROR "no ${PAQUETS}/${f}; made: ${faits}")
  endif()
endforeach()
set(avec_x64 OFF)
if(EXISTS ${CONSTRUCTION_WIN64}/bin/MIRDOW32.dll)
  set(avec_x64 ON)
endif()

# --- the ZIP: every file, the products stripped ---
file(REMOVE_RECURSE ${TRAVAIL})
file(MAKE_DIRECTORY ${TRAVAIL}/zip)
executer("unzip" ${CMAKE_COMMAND} -E chdir ${TRAVAIL}/zip ${CMAKE_COMMAND} -E tar xf
         ${PAQUETS}/${nom}.zip)
set(contenu_largeur bin/MIRDOW32.dll bin/mirdo.exe lib/MIRDOW32.lib lib/libMIRDOW32.dll.a
    lib/MIRDOW32.def include/mirdo.h include/mirdo_statuts.h include/mirdo_pilote.h
    include/mirdo_types.h include/mirdo_enregistrements.h lib/mirdo/pilotes/pilote_simule.dll
    lib/mirdo/pilotes/pilote_tcp.dll lib/mirdo/pilotes/pilote_serie.dll
    lib/cmake/mirdo/mirdoConfig.cmake share/mirdo/mirdo.ini)
set(contenu ${contenu_largeur} LICENSE share/mirdo/mirdo-windows.ini
    share/doc/mirdo/docs/README.md share/doc/mirdo/docs/installation.md
    share/doc/mirdo/examples/mirdo.ini share/doc/mirdo/examples/client/client.c)
set(produits bin/MIRDOW32.dll bin/mirdo.exe lib/mirdo/pilotes/pilote_simule.dll)
if(avec_x64)
  foreach(f IN LISTS contenu_largeur)
    list(APPEND contenu x64/${f})
  endforeach()
  list(APPEND produits x64/bin/MIRDOW32.dll x64/bin/mirdo.exe)
endif()
foreach(f IN LISTS contenu)
  if(NOT EXISTS ${TRAVAIL}/zip/${nom}/${f})
    message(FATAL_ERROR "not in ${nom}.zip: ${f}")
  endif()
endforeach()
if(EXISTS ${TRAVAIL}/zip/${nom}/x64/share/doc)
  message(FATAL_ERROR "${nom}.zip: the guides twice, in x64/share/doc")
endif()
# The x86-64 objdump reads the files of both widths.
foreach(f IN LISTS produits)
  execute_process(COMMAND ${OBJDUMP_64} -h ${TRAVAIL}/zip/${nom}/${f} OUTPUT_VARIABLE sections
                  RESULT_VARIABLE statut)
  if(NOT statut EQUAL 0 OR sections MATCHES "\\.debug_")
    message(FATAL_ERROR "${nom}.zip: ${f} keeps its debug information, or is no PE file")
  endif()
endforeach()

# --- the places: the installation folder, the system folders (SysWOW64 for
# 32-bit libraries, System32 for 64-bit ones, in this 64-bit prefix), the
# Windows directory, the uninstall entry as a 32-bit program sees it ---
string(RANDOM LENGTH 8 ALPHABET 0123456789abcdef hasard)
set(dossier_dos "C:\\mirdo-essai-${hasard}")
execute_process(COMMAND ${EMULATEUR} winepath -u ${dossier_dos} OUTPUT_VARIABLE dossier
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "/$" "" dossier "${dossier}")
repertoire_windows(windows ${EMULATEUR})
if(NOT IS_DIRECTORY ${windows}/syswow64)
  message(FATAL_ERROR "${windows} has no syswow64: the Windows tests need a 64-bit wine prefix")
endif()
set(systeme32 ${windows}/syswow64)
set(systeme64 ${windows}/system32)
set(desinstallation "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall")
set(cle "${desinstallation}\\MIRDOW32")
set(pilotes pilote_simule.dll pilote_tcp.dll pilote_serie.dll)
set(nos_fichiers ${windows}/mirdo.ini ${systeme32}/MIRDOW32.dll ${systeme64}/MIRDOW32.dll)
foreach(f IN LISTS pilotes)
  list(APPEND nos_fichiers ${windows}/${f} ${systeme64}/${f})
endforeach()
foreach(f IN LISTS nos_fichiers)
  if(EXISTS ${f})
    message(FATAL_ERROR "${f} is there before the test: a run left it, or a test that holds "
                        "the repertoire_windows lock did")
  endif()
endforeach()

# Removes what the test put in the prefix.
function(nettoyer)
  file(REMOVE_RECURSE ${dossier})
  file(REMOVE ${nos_fichiers})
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

# The width of a PE file: 32 or 64, from the machine field of its header
# (0x014c i386, 0x8664 x86-64); 0 for any other file.
function(largeur_image variable fichier)
  set(largeur 0)
  file(READ ${fichier} mz LIMIT 2 HEX)
  if(mz STREQUAL "4d5a")
    file(READ ${fichier} e_lfanew OFFSET 60 LIMIT 4 HEX)
    string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" e_lfanew "${e_lfanew}")
    math(EXPR position "0x${e_lfanew} + 4")
    file(READ ${fichier} machine OFFSET ${position} LIMIT 2 HEX)
    if(machine STREQUAL "4c01")
      set(largeur 32)
    elseif(machine STREQUAL "6486")
      set(largeur 64)
    endif()
  endif()
  set(${variable} ${largeur} PARENT_SCOPE)
endfunction()

# --- 1. the install with its drop-in, over a site's own file ---
set(fichier_site "a driver of the site's own, not ours\n")
file(WRITE ${windows}/pilote_serie.dll "${fichier_site}")
installer("install" ${PAQUETS}/${nom}.exe /D=${dossier_dos})
foreach(f IN LISTS contenu ITEMS Uninstall.exe)
  if(NOT f MATCHES "^x64/share/doc" AND NOT EXISTS ${dossier}/${f})
    echouer("the installer put no ${f} into ${dossier}")
  endif()
endforeach()
set(places ${systeme32}/MIRDOW32.dll:32 ${windows}/mirdo.ini:0 ${windows}/pilote_simule.dll:32
    ${windows}/pilote_tcp.dll:32)
if(avec_x64)
  list(APPEND places ${systeme64}/MIRDOW32.dll:64)
  foreach(f IN LISTS pilotes)
    list(APPEND places ${systeme64}/${f}:64)
  endforeach()
endif()
foreach(place IN LISTS places)
  string(REGEX REPLACE ":[0-9]+$" "" f "${place}")
  string(REGEX REPLACE "^.*:" "" attendue "${place}")
  if(NOT EXISTS ${f})
    echouer("the drop-in did not put ${f}")
  endif()
  if(NOT attendue EQUAL 0)
    largeur_image(largeur ${f})
    if(NOT largeur EQUAL attendue)
      echouer("${f} is a ${largeur}-bit file where the ${attendue}-bit one goes")
    endif()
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

# --- 2. applications of their own folders, with no MIRDOW32.dll beside them ---
set(fautes "")
set(largeurs 32)
set(mingw_32 ${COMPILATEUR_C})
set(prefixe_32 ${dossier})
set(cible_32 i686-pc-windows-msvc)
set(machine_32 i386)
if(avec_x64)
  list(APPEND largeurs 64)
  set(mingw_64 ${COMPILATEUR_C_64})
  set(prefixe_64 ${dossier}/x64)
  set(cible_64 x86_64-pc-windows-msvc)
  set(machine_64 i386:x86-64)
endif()
set(clients_sortie "")
foreach(l IN LISTS largeurs)
  set(application ${TRAVAIL}/application${l})
  file(MAKE_DIRECTORY ${application})
  execute_process(COMMAND ${mingw_${l}} -std=c99 -Wall -Wextra -Werror
                          ${dossier}/share/doc/mirdo/examples/client/client.c -I${prefixe_${l}}/include
                          -L${prefixe_${l}}/lib -lMIRDOW32 -o ${application}/client.exe
                  RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
  if(NOT statut EQUAL 0)
    string(APPEND fautes "the ${l}-bit application, mingw: ${statut}\n${sortie}\n")
  else()
    execute_process(COMMAND ${EMULATEUR} ${application}/client.exe -l ECHO BONJOUR TIMEOUT 60
                    RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
    if(NOT statut EQUAL 0 OR NOT sortie MATCHES "answer \\(7 bytes\\): BONJOUR")
      string(APPEND fautes "a ${l}-bit application with no DLL beside it, on the example "
                           "(status ${statut}):\n${sortie}\n")
    endif()
  endif()

  # The client of the MSVC ABI against the installed MIRDOW32.lib of its
  # width, in a folder of its own too. kernel32's import library from the
  # .def of its four functions (decorated for 32 bits, plain for 64).
  set(msvc ${TRAVAIL}/msvc${l})
  file(MAKE_DIRECTORY ${msvc})
  file(READ ${ESSAIS}/kernel32.def noyau_def)
  set(decoration -k)
  if(l EQUAL 64)
    string(REGEX REPLACE "@[0-9]+" "" noyau_def "${noyau_def}")
    set(decoration "")
  endif()
  file(WRITE ${msvc}/kernel32.def "${noyau_def}")
  set(compiler ${CLANG} --target=${cible_${l}} -ffreestanding -fno-builtin -O1 -Wall -Wextra
      -Werror -I${prefixe_${l}}/include -c ${ESSAIS}/client_msvc.c -o ${msvc}/client_msvc.obj)
  set(noyau ${LLVM_DLLTOOL} -m ${machine_${l}} ${decoration} -d ${msvc}/kernel32.def
      -l ${msvc}/kernel32.lib)
  set(lier ${LLD_LINK} /nologo /entry:Entree /subsystem:console /nodefaultlib
      ${msvc}/client_msvc.obj ${prefixe_${l}}/lib/MIRDOW32.lib ${msvc}/kernel32.lib
      /out:${msvc}/client_msvc.exe)
  foreach(etape compiler noyau lier)
    execute_process(COMMAND ${${etape}} RESULT_VARIABLE statut OUTPUT_VARIABLE sortie
                    ERROR_VARIABLE sortie)
    if(NOT statut EQUAL 0)
      string(APPEND fautes "${l}-bit MSVC client, ${etape}: status ${statut}\n${sortie}\n")
      break()
    endif()
  endforeach()
  if(EXISTS ${msvc}/client_msvc.exe)
    execute_process(COMMAND ${EMULATEUR} ${msvc}/client_msvc.exe MIROIR BONJOUR TIMEOUT 60
                    RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
    if(NOT statut EQUAL 0 OR NOT sortie MATCHES "Echange 0x0000\nanswer BONJOUR\n"
       OR NOT sortie MATCHES "LitContexte 0x0000" OR NOT sortie MATCHES "usDump tree 2 records"
       OR NOT sortie MATCHES "FermerSession 0x0000")
      string(APPEND fautes "${l}-bit MSVC client: status ${statut}\n${sortie}\n")
    endif()
    string(APPEND clients_sortie "${l}-bit MSVC client:\n${sortie}")
  endif()
endforeach()

# --- 3. the site edits mirdo.ini; the installed tools work on it; a newer
# version upgrades in place ---
configuration_essai(ini .dll)
file(WRITE ${windows}/mirdo.ini "${ini}")
file(MAKE_DIRECTORY ${TRAVAIL}/ailleurs)
foreach(l IN LISTS largeurs)
  foreach(commande version exchange)
    essayer_outil(fautes ${commande} "${EMULATEUR}" ${prefixe_${l}}/bin/mirdo.exe
                  ${TRAVAIL}/ailleurs ${prefixe_${l}} ${SOURCES} ${CONSTRUCTION})
  endforeach()
endforeach()
set(suivante ${VERSION}.1)
execute_process(COMMAND ${CPACK} -G NSIS --config ${CONSTRUCTION}/CPackConfig.cmake
                        -B ${TRAVAIL}/suivante -D CPACK_PACKAGE_VERSION=${suivante}
                        -D CPACK_PACKAGE_FILE_NAME=mirdo-${suivante}-windows
                RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
if(NOT statut EQUAL 0)
  echouer("cpack of the version ${suivante}: ${statut}\n${sortie}")
endif()
installer("upgrade" ${TRAVAIL}/suivante/mirdo-${suivante}-windows.exe)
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
foreach(place IN LISTS places)
  string(REGEX REPLACE ":[0-9]+$" "" f "${place}")
  if(NOT EXISTS ${f})
    string(APPEND fautes "after the upgrade ${f} is missing\n")
  endif()
endforeach()

# --- 4. the uninstall: the site's mirdo.ini and its own file stay, nothing
# of ours does. The uninstaller, run in place (_?=), cannot remove itself ---
installer("uninstall" ${dossier}/Uninstall.exe _?=${dossier_dos})
file(GLOB_RECURSE restes LIST_DIRECTORIES true RELATIVE ${dossier} ${dossier}/*)
if(NOT restes STREQUAL "Uninstall.exe")
  string(APPEND fautes "after the uninstall ${dossier} holds: ${restes}\n")
endif()
foreach(f IN LISTS nos_fichiers)
  if(NOT f MATCHES "/mirdo\\.ini$|/pilote_serie\\.dll$" AND EXISTS ${f})
    string(APPEND fautes "the uninstall left ${f}\n")
  endif()
endforeach()
if(EXISTS ${systeme64}/pilote_serie.dll)
  string(APPEND fautes "the uninstall left ${systeme64}/pilote_serie.dll\n")
endif()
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
foreach(f IN LISTS nos_fichiers)
  if(EXISTS ${f})
    string(APPEND fautes "the uninstall left ${f}, which the installer put\n")
  endif()
endforeach()
nettoyer()
installer("install /FOLDERONLY" ${PAQUETS}/${nom}.exe /FOLDERONLY /D=${dossier_dos})
foreach(f IN LISTS nos_fichiers)
  if(EXISTS ${f})
    string(APPEND fautes "/FOLDERONLY put ${f}\n")
  endif()
endforeach()
if(NOT EXISTS ${dossier}/bin/MIRDOW32.dll OR (avec_x64 AND NOT EXISTS ${dossier}/x64/bin/MIRDOW32.dll))
  string(APPEND fautes "/FOLDERONLY did not install the folder\n")
endif()
# The demo needs a Windows directory without mirdo.ini: it never replaces one.
essayer_outil(fautes demo "${EMULATEUR}" ${dossier}/bin/mirdo.exe ${TRAVAIL}/ailleurs ${dossier}
              ${SOURCES} ${CONSTRUCTION})
installer("uninstall /FOLDERONLY" ${dossier}/Uninstall.exe _?=${dossier_dos})
nettoyer()

# --- 6. a 32-bit Windows: a throwaway 32-bit prefix of our own, and its own
# wineserver, stopped after ---
if(avec_x64)
  set(prefixe32 ${TRAVAIL}/prefixe32)
  set(wine32 ${CMAKE_COMMAND} -E env WINEPREFIX=${prefixe32} WINEARCH=win32 ${EMULATEUR})
  execute_process(COMMAND ${wine32} wineboot -i TIMEOUT 300 OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${wine32} ${PAQUETS}/${nom}.exe /S /D=C:\\mirdo TIMEOUT 120
                  RESULT_VARIABLE statut OUTPUT_QUIET ERROR_QUIET)
  set(installe32 ${prefixe32}/drive_c/mirdo)
  if(NOT statut EQUAL 0 OR NOT EXISTS ${installe32}/bin/MIRDOW32.dll
     OR NOT EXISTS ${prefixe32}/drive_c/windows/system32/MIRDOW32.dll)
    string(APPEND fautes "on a 32-bit Windows the installer (status ${statut}) did not install "
                         "the 32-bit library and its drop-in\n")
  endif()
  if(EXISTS ${installe32}/x64)
    string(APPEND fautes "on a 32-bit Windows the installer put the 64-bit library in ${installe32}/x64\n")
  endif()
  if(EXISTS ${prefixe32}/drive_c/windows/system32/MIRDOW32.dll)
    largeur_image(largeur ${prefixe32}/drive_c/windows/system32/MIRDOW32.dll)
    if(NOT largeur EQUAL 32)
      string(APPEND fautes "on a 32-bit Windows System32 got a ${largeur}-bit MIRDOW32.dll\n")
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${prefixe32} wineserver -k
                  OUTPUT_QUIET ERROR_QUIET)
endif()

if(fautes)
  echouer("${fautes}")
endif()
nettoyer()
file(REMOVE_RECURSE ${TRAVAIL})
message(STATUS "${nom}.exe (64-bit library: ${avec_x64}): drop-in installed in ${dossier_dos}, "
               "applications of their own folders run, upgraded to ${suivante} in place, "
               "uninstalled\n${clients_sortie}")
