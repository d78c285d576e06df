# cmake -P: a declaration block of docs/langages.md, taken out of the page as
# it stands (the block after its marker "<!-- essai: LANGUE FILE -->"),
# built with the program of langages/ that uses it, and run on the example
# configuration with the simulated driver. The variables come from
# tests/installation/CMakeLists.txt:
#   LANGUE        pascal, go or python
#   PAGE ESSAIS   the page; this folder
#   TRAVAIL       a scratch folder; CACHE, a folder kept between runs (the
#                 Free Pascal cross compiler and its RTL)
#   BIBLIOTHEQUE PILOTE SUFFIXE   the built library, the simulated driver, its
#                 suffix (.dll, .so)
#   EMULATEUR     wine's launcher for Windows programs
#   LARGEUR       32 or 64: the Windows build's width
#   FPC GO PYTHON the tools
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/commun.cmake)

file(REMOVE_RECURSE ${TRAVAIL})
file(MAKE_DIRECTORY ${TRAVAIL} ${CACHE})

# --- the block, as the page has it ---
extraire_bloc(fichier ${PAGE} ${LANGUE} ${TRAVAIL})

# --- the Free Pascal compiler for i386 and its Windows RTL, from Debian's
# fpc-source, built once by the host's ppcx64 (fp-compiler); for 64-bit
# Windows ppcx64 itself compiles, and only the win64 RTL is built ---
function(construire_fpc)
  get_filename_component(vrai ${FPC} REALPATH)
  get_filename_component(installe ${vrai} DIRECTORY)
  file(GLOB sources LIST_DIRECTORIES true /usr/share/fpcsrc/*)
  if(NOT EXISTS ${installe}/msg/errore.msg OR NOT sources)
    message(FATAL_ERROR "Free Pascal's messages (${installe}/msg) or sources (/usr/share/fpcsrc) "
                        "not found: Debian packages fp-compiler and fpc-source")
  endif()
  list(GET sources 0 src)
  set(c ${src}/compiler)
  set(r ${src}/rtl)
  file(MAKE_DIRECTORY ${CACHE}/unites ${CACHE}/inc ${CACHE}/rtl)
  if(LARGEUR EQUAL 64)
    set(rtl -Twin64 -Px86_64 -Fi${r}/x86_64 -Fi${r}/win64)
    set(unites win64/sysinit.pp)
  else()
    executer("msg2inc" ${FPC} -FU${CACHE}/unites -FE${CACHE} ${c}/utils/msg2inc.pp)
    execute_process(COMMAND ${CACHE}/msg2inc ${installe}/msg/errore.msg msg msg
                    WORKING_DIRECTORY ${CACHE}/inc OUTPUT_QUIET)
    executer("ppcross386" ${FPC} -di386 -O1 -Fu${c} -Fu${c}/i386 -Fu${c}/x86 -Fu${c}/systems
             -Fi${CACHE}/inc -Fi${c} -Fi${c}/i386 -Fi${c}/x86 -FU${CACHE}/unites -FE${CACHE}
             -o${CACHE}/ppcross386 ${c}/pp.pas)
    set(rtl -Twin32 -Pi386 -Fi${r}/i386 -Fi${r}/win32)
    set(unites win32/sysinitpas.pp)
  endif()
  list(APPEND rtl -n -O1 -Fi${r}/inc -Fi${r}/win -Fi${r}/x86 -Fi${r}/objpas -Fu${r}/inc
       -Fu${r}/win -Fu${r}/objpas -FU${CACHE}/rtl -Fu${CACHE}/rtl)
  string(REGEX REPLACE "/[a-z]+\\.pp$" "" dossier_systeme "${unites}")
  executer("RTL: system" ${COMPILATEUR_PASCAL} ${rtl} -Us -Sg ${r}/${dossier_systeme}/system.pp)
  foreach(unite ${unites} objpas/objpas.pp inc/fpintres.pp)
    executer("RTL: ${unite}" ${COMPILATEUR_PASCAL} ${rtl} ${r}/${unite})
  endforeach()
  file(TOUCH ${CACHE}/construit)
endfunction()

# --- the program ---
if(LANGUE STREQUAL "pascal")
  if(LARGEUR EQUAL 64)
    set(COMPILATEUR_PASCAL ${FPC})
    set(cible_pascal -Twin64 -Px86_64)
  else()
    set(COMPILATEUR_PASCAL ${CACHE}/ppcross386)
    set(cible_pascal -Twin32 -Pi386)
  endif()
  if(NOT EXISTS ${CACHE}/construit)
    construire_fpc()
  endif()
  file(COPY ${ESSAIS}/langages/essai.pas DESTINATION ${TRAVAIL})
  executer("Free Pascal" ${COMPILATEUR_PASCAL} ${cible_pascal} -n -Fu${CACHE}/rtl -Sew
           -FE${TRAVAIL} ${TRAVAIL}/essai.pas)
  set(programme ${EMULATEUR} ${TRAVAIL}/essai.exe)
elseif(LANGUE STREQUAL "go")
  file(COPY ${ESSAIS}/langages/main.go DESTINATION ${TRAVAIL})
  file(WRITE ${TRAVAIL}/go.mod "module essai\n\ngo 1.19\n")
  # Offline: the module has no dependency but the standard library.
  if(LARGEUR EQUAL 64)
    set(architecture amd64)
  else()
    set(architecture 386)
  endif()
  executer("go build" ${CMAKE_COMMAND} -E env GOOS=windows GOARCH=${architecture} CGO_ENABLED=0
           GOCACHE=${CACHE}/go GOPATH=${CACHE}/gopath GOFLAGS=-mod=mod GOPROXY=off
           ${CMAKE_COMMAND} -E chdir ${TRAVAIL} ${GO} build -o essai.exe .)
  set(programme ${EMULATEUR} ${TRAVAIL}/essai.exe)
else()
  file(COPY ${ESSAIS}/langages/essai.py DESTINATION ${TRAVAIL})
  get_filename_component(dossier_bibliotheque ${BIBLIOTHEQUE} DIRECTORY)
  set(programme ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${dossier_bibliotheque}
      PYTHONDONTWRITEBYTECODE=1 ${PYTHON} ${TRAVAIL}/essai.py)
endif()

# --- the Windows directory: the example, its driver named for this system,
# no trace ---
file(READ ${ESSAIS}/../../examples/mirdo.ini ini)
string(REPLACE "\nNomLib=pilote_simule\n" "\nNomLib=pilote_simule${SUFFIXE}\n" ini "${ini}")
string(REPLACE "\nFreqEnreg=600\n" "\nFreqEnreg=0\n" ini "${ini}")
if(SUFFIXE STREQUAL ".dll")
  repertoire_windows(windows ${EMULATEUR})
  # The DLL beside the program, as an application keeps it.
  file(COPY ${BIBLIOTHEQUE} DESTINATION ${TRAVAIL})
else()
  set(windows ${TRAVAIL}/windows)
  file(MAKE_DIRECTORY ${windows})
  set(ENV{MIRDO_WINDIR} ${windows})
endif()
get_filename_component(nom_pilote ${PILOTE} NAME)
file(WRITE ${windows}/mirdo.ini "${ini}")
file(COPY ${PILOTE} DESTINATION ${windows})
execute_process(COMMAND ${programme} WORKING_DIRECTORY ${TRAVAIL} TIMEOUT 120
                RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
file(REMOVE ${windows}/mirdo.ini ${windows}/${nom_pilote})
if(NOT statut EQUAL 0 OR NOT sortie MATCHES "\nscenario complete\n")
  message(FATAL_ERROR "the ${LANGUE} block of ${PAGE} (status ${statut}):\n${sortie}")
endif()
file(REMOVE_RECURSE ${TRAVAIL})
message(STATUS "the ${LANGUE} block of docs/langages.md:\n${sortie}")
