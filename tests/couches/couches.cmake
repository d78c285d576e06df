# Checks, from the #include lines alone, that every include of src/ points
# down the layers and that system headers stay in the platform layer:
#   platform <- frame <- store <- config <- {drivers, diag} <- cycle <- services
# A folder includes its own headers, those of the layers below, and the
# public headers of include/. Also checks the paths the docs name (below).
# Run with: cmake -DRACINE=<source dir> -P couches.cmake
set(rangs platform 0 frame 1 store 2 config 3 drivers 4 diag 4 cycle 5 services 6)
function(rang_de dossier sortie)
  list(FIND rangs ${dossier} i)
  if(i EQUAL -1)
    set(${sortie} -1 PARENT_SCOPE)
  else()
    math(EXPR j "${i} + 1")
    list(GET rangs ${j} r)
    set(${sortie} ${r} PARENT_SCOPE)
  endif()
endfunction()

# System headers that only src/platform may include.
set(systeme "windows\\.h|winsock2?\\.h|unistd\\.h|pthread\\.h|dlfcn\\.h|fcntl\\.h|sys/|termios\\.h|poll\\.h|signal\\.h|semaphore\\.h|linux/")

set(fautes "")
file(GLOB_RECURSE fichiers RELATIVE ${RACINE}/src ${RACINE}/src/*.h ${RACINE}/src/*.cpp)
foreach(f IN LISTS fichiers)
  string(REGEX MATCH "^[^/]+" dossier ${f})
  rang_de(${dossier} rang)
  if(rang EQUAL -1)
    list(APPEND fautes "src/${f}: src/${dossier} is not a layer")
    continue()
  endif()
  file(STRINGS ${RACINE}/src/${f} lignes REGEX "^[ \t]*#[ \t]*include")
  foreach(l IN LISTS lignes)
    if(l MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/")
      set(cible ${CMAKE_MATCH_1})
      rang_de(${cible} rc)
      if(rc EQUAL -1)
        list(APPEND fautes "src/${f}: includes from ${cible}/, not a layer")
      elseif(NOT cible STREQUAL dossier AND NOT rc LESS rang)
        list(APPEND fautes "src/${f}: ${dossier} includes ${cible}, which is not below it")
      endif()
    elseif(l MATCHES "#[ \t]*include[ \t]*<(${systeme})" AND NOT dossier STREQUAL "platform")
      list(APPEND fautes "src/${f}: system header ${CMAKE_MATCH_1} outside src/platform")
    endif()
  endforeach()
endforeach()

# The tool reaches the core only through the examination interface (it reads
# records with the installed include/mirdo_enregistrements.h), and the system
# only from its posix/ and win32/ files (OUTIL_PERMIS: the headers of the core
# it may include, comma-separated); its folders include downward only.
if(DEFINED OUTIL_PERMIS)
  string(REPLACE "," ";" OUTIL_PERMIS "${OUTIL_PERMIS}")
  file(GLOB_RECURSE fichiers RELATIVE ${RACINE} ${RACINE}/tools/*.h ${RACINE}/tools/*.cpp)
  foreach(f IN LISTS fichiers)
    file(STRINGS ${RACINE}/${f} lignes REGEX "^[ \t]*#[ \t]*include")
    foreach(l IN LISTS lignes)
      if(NOT f MATCHES "/(posix|win32)/" AND l MATCHES "#[ \t]*include[ \t]*<(${systeme})")
        list(APPEND fautes "${f}: system header ${CMAKE_MATCH_1} outside the tool's posix/ and win32/")
      endif()
      # The tool's folders, one per library, include downward only: rendu/
      # nothing of the others, verification/ nothing of commandes/.
      if(f MATCHES "^tools/mirdo/rendu/" AND l MATCHES "\"mirdo/(verification|commandes)/")
        list(APPEND fautes "${f}: rendu/ includes mirdo/${CMAKE_MATCH_1}/")
      endif()
      if(l MATCHES "\"mirdo/commandes/" AND f MATCHES "^tools/mirdo/verification/")
        list(APPEND fautes "${f}: verification/ includes mirdo/commandes/")
      endif()
      if(l MATCHES "\"((platform|frame|store|config|drivers|diag|cycle|services)/[^\"]+)\"")
        list(FIND OUTIL_PERMIS ${CMAKE_MATCH_1} permis)
        if(permis EQUAL -1)
          list(APPEND fautes "${f}: the tool includes ${CMAKE_MATCH_1}")
        endif()
      endif()
    endforeach()
  endforeach()
endif()

# The written map: every path under src/, tests/, tools/ or pilotes/ that the
# READMEs and docs/ name must name a file or a folder of the tree (a * in it
# must match one), so that a file moved or removed cannot leave a doc behind.
# A path is taken where it starts a word: build/native/tests is not one.
set(cartes "")
file(GLOB_RECURSE docs RELATIVE ${RACINE} ${RACINE}/*.md)
foreach(doc IN LISTS docs)
  if(doc MATCHES "(^|/)(build|\\.[^/]*)/")
    continue()
  endif()
  file(READ ${RACINE}/${doc} texte)
  # Brackets and semicolons would split or join CMake's list items.
  string(REGEX REPLACE "[][;]" " " texte "${texte}")
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_./<>-])(src|tests|tools|pilotes)/[A-Za-z0-9_.*/-]*[A-Za-z0-9_*/]"
         chemins "${texte}")
  foreach(c IN LISTS chemins)
    string(REGEX REPLACE "^[^a-z]" "" c "${c}")
    if(c MATCHES "\\*")
      file(GLOB trouves ${RACINE}/${c})
      set(existe "${trouves}")
    elseif(EXISTS ${RACINE}/${c})
      set(existe 1)
    else()
      set(existe "")
    endif()
    if(NOT existe)
      list(APPEND cartes "${doc} names ${c}, which is no file or folder of the tree")
    endif()
  endforeach()
endforeach()

if(fautes)
  list(JOIN fautes "\n  " texte)
  message(SEND_ERROR "Includes against the layers:\n  ${texte}")
endif()
if(cartes)
  list(REMOVE_DUPLICATES cartes)
  list(JOIN cartes "\n  " texte)
  message(SEND_ERROR "Paths in the docs that name nothing:\n  ${texte}")
endif()
if(fautes OR cartes)
  message(FATAL_ERROR "The layers or the written map do not hold")
endif()
message(STATUS "Every include points down the layers; every path the docs name exists")
