# cmake -P: the minimal driver of docs/pilotes.md, its source and its .def
# files taken out of the page as they stand, built with the page's commands,
# and each result loaded by `mirdo check` (which loads a driver beside the
# examined file): the nine entry points found, the version A100.
#   win32   mingw-w64 with the GNU form of the .def; clang for the MSVC ABI
#           with lld-link and each MSVC form (the plain names, and the names
#           with their leading underscore); the GNU form refused by lld-link,
#           as the page says
#   win64   mingw-w64 and clang with lld-link, with the plain names, which
#           serve every linker on 64-bit Windows; the GNU form refused by
#           lld-link
#   both    the driver built for the other width, which mirdo check must
#           refuse with "a 32-bit driver named for the 64-bit library" (or
#           the other way round)
#   native  gcc with -fvisibility=hidden
# No Microsoft C library is at hand: lld-link takes the entry point's absence
# (/noentry) and the memcpy the optimiser may call from mingw-w64's import
# library of msvcrt.dll. The variables come from
# tests/installation/CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/commun.cmake)

file(REMOVE_RECURSE ${TRAVAIL})
file(MAKE_DIRECTORY ${TRAVAIL})
extraire_bloc(source ${PAGE} pilote ${TRAVAIL})
set(avertissements -Wall -Wextra -Werror)

set(fautes "")
# `dossier`/pilote_abc<suffixe> examined by mirdo check: loaded, or with
# `refus` refused for that reason.
function(examiner liste_fautes dossier suffixe)
  cmake_parse_arguments(E "" "REFUS" "" ${ARGN})
  configuration_essai(ini ${suffixe})
  string(REPLACE "pilote_simule${suffixe}" "pilote_abc${suffixe}" ini "${ini}")
  file(WRITE ${dossier}/mirdo.ini "${ini}")
  execute_process(COMMAND ${EMULATEUR} ${OUTIL} check ${dossier}/mirdo.ini TIMEOUT 120
                  RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
  set(texte "${${liste_fautes}}")
  if(E_REFUS)
    if(statut EQUAL 0 OR NOT sortie MATCHES "${E_REFUS}")
      string(APPEND texte "${dossier}: mirdo check did not say \"${E_REFUS}\" (status ${statut}):\n${sortie}\n")
    endif()
  elseif(NOT statut EQUAL 0 OR NOT sortie MATCHES "entry points +all nine"
         OR NOT sortie MATCHES "version +\"A100\"")
    string(APPEND texte "${dossier}: mirdo check (status ${statut}):\n${sortie}\n")
  endif()
  set(${liste_fautes} "${texte}" PARENT_SCOPE)
endfunction()

# Builds `etapes` (variables holding commands) in turn; the first failure is
# noted.
function(construire liste_fautes nom)
  set(texte "${${liste_fautes}}")
  foreach(etape IN LISTS ARGN)
    execute_process(COMMAND ${${etape}} RESULT_VARIABLE statut OUTPUT_VARIABLE sortie
                    ERROR_VARIABLE sortie)
    if(NOT statut EQUAL 0)
      string(APPEND texte "${nom}, ${etape}: status ${statut}\n${sortie}\n")
      set(${liste_fautes} "${texte}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

if(PLATEFORME STREQUAL "win32")
  extraire_bloc(def_gnu ${PAGE} def-gnu ${TRAVAIL})
  extraire_bloc(def_msvc ${PAGE} def-msvc ${TRAVAIL})
  if(LARGEUR EQUAL 64)
    # No decoration: the plain names for every linker.
    set(def_mingw ${def_msvc})
    set(defs_lld ${def_msvc})
    set(cible_msvc x86_64-pc-windows-msvc)
    set(autre_largeur 32)
    set(autre_mingw i686-w64-mingw32-gcc)
    set(def_autre ${def_gnu})
  else()
    # The other MSVC form: each symbol named, with its leading underscore.
    file(READ ${TRAVAIL}/${def_gnu} texte)
    string(REGEX REPLACE "= ([A-Za-z]+@)" "= _\\1" texte "${texte}")
    file(WRITE ${TRAVAIL}/pilote_abc_souligne.def "${texte}")
    set(def_mingw ${def_gnu})
    set(defs_lld ${def_msvc} pilote_abc_souligne.def)
    set(cible_msvc i686-pc-windows-msvc)
    set(autre_largeur 64)
    set(autre_mingw x86_64-w64-mingw32-gcc)
    set(def_autre ${def_msvc})
  endif()

  file(MAKE_DIRECTORY ${TRAVAIL}/mingw)
  set(mingw ${COMPILATEUR_C} -shared -O2 ${avertissements} -I${ENTETES}
      -o ${TRAVAIL}/mingw/pilote_abc.dll ${TRAVAIL}/${source} ${TRAVAIL}/${def_mingw})
  construire(fautes mingw mingw)
  if(EXISTS ${TRAVAIL}/mingw/pilote_abc.dll)
    examiner(fautes ${TRAVAIL}/mingw .dll)
  endif()

  set(compiler ${CLANG} --target=${cible_msvc} -O2 ${avertissements} -I${ENTETES}
      -c ${TRAVAIL}/${source} -o ${TRAVAIL}/entrees.obj)
  construire(fautes "clang, MSVC ABI" compiler)
  foreach(def IN LISTS defs_lld)
    get_filename_component(forme ${def} NAME_WE)
    file(MAKE_DIRECTORY ${TRAVAIL}/${forme})
    set(lier ${LLD_LINK} /nologo /dll /noentry /nodefaultlib /def:${TRAVAIL}/${def}
        ${TRAVAIL}/entrees.obj ${MSVCRT} /out:${TRAVAIL}/${forme}/pilote_abc.dll)
    construire(fautes "lld-link, ${def}" lier)
    if(EXISTS ${TRAVAIL}/${forme}/pilote_abc.dll)
      examiner(fautes ${TRAVAIL}/${forme} .dll)
    endif()
  endforeach()
  # The GNU form is no form for lld-link.
  execute_process(COMMAND ${LLD_LINK} /nologo /dll /noentry /nodefaultlib
                          /def:${TRAVAIL}/${def_gnu} ${TRAVAIL}/entrees.obj ${MSVCRT}
                          /out:${TRAVAIL}/gnu.dll
                  RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
  if(statut EQUAL 0 OR NOT sortie MATCHES "undefined symbol")
    string(APPEND fautes "lld-link took the GNU form of the .def (status ${statut}):\n${sortie}\n")
  endif()

  # The same driver for the other width: refused, and said so.
  find_program(compilateur_autre ${autre_mingw})
  if(NOT compilateur_autre)
    string(APPEND fautes "${autre_mingw} not found (Debian packages g++-mingw-w64-i686, "
                         "g++-mingw-w64-x86-64-posix)\n")
  else()
    file(MAKE_DIRECTORY ${TRAVAIL}/autre)
    set(autre ${compilateur_autre} -shared -O2 ${avertissements} -I${ENTETES}
        -o ${TRAVAIL}/autre/pilote_abc.dll ${TRAVAIL}/${source} ${TRAVAIL}/${def_autre})
    construire(fautes "mingw, ${autre_largeur} bits" autre)
    if(EXISTS ${TRAVAIL}/autre/pilote_abc.dll)
      examiner(fautes ${TRAVAIL}/autre .dll
               REFUS "a ${autre_largeur}-bit driver named for the ${LARGEUR}-bit library")
    endif()
  endif()
else()
  file(MAKE_DIRECTORY ${TRAVAIL}/gcc)
  set(gcc ${COMPILATEUR_C} -shared -fPIC -fvisibility=hidden -O2 ${avertissements} -I${ENTETES}
      -o ${TRAVAIL}/gcc/pilote_abc.so ${TRAVAIL}/${source})
  construire(fautes gcc gcc)
  if(EXISTS ${TRAVAIL}/gcc/pilote_abc.so)
    examiner(fautes ${TRAVAIL}/gcc .so)
  endif()
endif()

if(fautes)
  message(FATAL_ERROR "${fautes}")
endif()
file(REMOVE_RECURSE ${TRAVAIL})
message(STATUS "the driver of docs/pilotes.md built and loaded")
