# What the cmake -P scripts of the installation tests share.

# Runs a command; stops the test with its output unless it succeeds.
function(executer etape)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs)
  if(NOT statut EQUAL 0)
    message(FATAL_ERROR "${etape} failed (${statut}):\n${sortie}\n${erreurs}")
  endif()
endfunction()

# The configuration the installed programs run on: one reader LECT1 on the
# simulated driver in echo mode; `suffixe` is the drivers' (.so, .dll).
function(configuration_essai variable suffixe)
  string(JOIN "\n" ini
    "[CONFIG]" "NbCanaux=1"
    "[Canal1]" "Tcanal=1" "Index=1" "Protocole=1" "NbPAD=1" "Caracteristiques=MODE=ECHO"
    "[Canal1.PAD1]" "PAD=0" "NbLAD=1"
    "[Canal1.PAD1.LAD1]" "LAD=1" "NomLAD=LECT1" "NbAlias=0"
    "[Protocole1]" "NomLib=pilote_simule${suffixe}" "")
  set(${variable} "${ini}" PARENT_SCOPE)
endfunction()

# Where GetWindowsDirectory points in the wine prefix `emulateur` uses.
function(repertoire_windows variable emulateur)
  execute_process(COMMAND ${emulateur} cmd /c echo %WINDIR% OUTPUT_VARIABLE windows_dos
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${emulateur} winepath -u ${windows_dos} OUTPUT_VARIABLE windows
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE statut)
  if(NOT statut EQUAL 0 OR NOT IS_DIRECTORY "${windows}")
    message(FATAL_ERROR "no Windows directory in the wine prefix (${windows_dos} -> ${windows})")
  endif()
  set(${variable} ${windows} PARENT_SCOPE)
endfunction()

# Runs the installed tool `outil` (through `lanceur`, empty natively) from
# `ici`, a folder outside the sources and the build, with no option:
# `commande` is demo, version or exchange (exchange LECT1 4849 42 on the
# configuration in place). Appends to `liste_fautes` what went wrong. The installed
# copy must use nothing of the tree it was built from: every file the demo
# names lies under `prefixe`, and no output names `sources` or
# `construction`.
function(essayer_outil liste_fautes commande lanceur outil ici prefixe sources construction)
  set(arguments_demo demo)
  set(arguments_version version)
  set(arguments_exchange exchange LECT1 4849 42)
  execute_process(COMMAND ${lanceur} ${outil} ${arguments_${commande}} WORKING_DIRECTORY ${ici}
                  TIMEOUT 120 RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs)
  string(REPLACE "\\" "/" sortie "${sortie}")
  set(texte "${${liste_fautes}}")
  if(NOT statut EQUAL 0)
    string(APPEND texte "mirdo ${commande}: status ${statut}\n${sortie}${erreurs}\n")
  endif()
  foreach(arbre IN ITEMS ${sources} ${construction})
    string(FIND "${sortie}${erreurs}" "${arbre}/" trouve)
    if(NOT trouve EQUAL -1)
      string(APPEND texte "mirdo ${commande} names ${arbre}:\n${sortie}\n")
    endif()
  endforeach()
  get_filename_component(nom_prefixe ${prefixe} NAME)
  if(commande STREQUAL "demo")
    foreach(ligne library configuration driver)
      if(NOT sortie MATCHES "\n  ${ligne} +[^\n]*/${nom_prefixe}/")
        string(APPEND texte "mirdo demo: the ${ligne} is not the installed one:\n${sortie}\n")
      endif()
    endforeach()
  elseif(commande STREQUAL "version")
    if(NOT sortie MATCHES "^library +[^\n]*/${nom_prefixe}/"
       OR NOT sortie MATCHES "drivers +protocol 1  version \"S100\"")
      string(APPEND texte "mirdo version: not the installed library, or no driver:\n${sortie}\n")
    endif()
  elseif(NOT sortie MATCHES "received  48 49  \\|HI\\|\n.*received  42  \\|B\\|")
    string(APPEND texte "mirdo exchange: no echo:\n${sortie}\n")
  endif()
  set(${liste_fautes} "${texte}" PARENT_SCOPE)
endfunction()

# Every relative link of every installed page (.md under `dossier`) leads to
# an installed file; appends the dangling ones to `liste_fautes`.
function(verifier_liens liste_fautes dossier)
  set(texte "${${liste_fautes}}")
  file(GLOB_RECURSE pages ${dossier}/*.md)
  foreach(page IN LISTS pages)
    file(READ ${page} contenu)
    get_filename_component(ici ${page} DIRECTORY)
    # Brackets would upset CMake's lists: each link target is marked first.
    string(REPLACE "](" "<lien>" contenu "${contenu}")
    string(REGEX MATCHALL "<lien>[^)# ]+" liens "${contenu}")
    foreach(lien IN LISTS liens)
      string(REPLACE "<lien>" "" cible "${lien}")
      if(cible MATCHES "^[a-z]+:")
        continue()
      endif()
      if(NOT EXISTS ${ici}/${cible})
        file(RELATIVE_PATH nom ${dossier} ${page})
        string(APPEND texte "${nom}: the link to ${cible} leads nowhere\n")
      endif()
    endforeach()
  endforeach()
  set(${liste_fautes} "${texte}" PARENT_SCOPE)
endfunction()

# A temporary folder outside the sources and the build, named after `cle`
# (so that a run removes what an interrupted one left), made empty.
function(dossier_temporaire variable cle)
  set(base $ENV{TMPDIR})
  if(NOT base)
    set(base /tmp)
  endif()
  string(MD5 empreinte "${cle}")
  string(SUBSTRING ${empreinte} 0 12 empreinte)
  set(dossier ${base}/mirdo-essai-${empreinte})
  file(REMOVE_RECURSE ${dossier})
  file(MAKE_DIRECTORY ${dossier})
  set(${variable} ${dossier} PARENT_SCOPE)
endfunction()

# The code block of the page `page` that follows its marker
# "<!-- essai: CLE FILE -->", as the page has it, written to `dossier`/FILE;
# `variable` receives FILE.
function(extraire_bloc variable page cle dossier)
  file(READ ${page} texte)
  string(REGEX MATCH "<!-- essai: ${cle} ([^ ]+) -->\n```[a-z]*\n" entete "${texte}")
  if(NOT entete)
    message(FATAL_ERROR "${page} has no block marked <!-- essai: ${cle} FILE -->")
  endif()
  set(fichier ${CMAKE_MATCH_1})
  string(FIND "${texte}" "${entete}" debut)
  string(LENGTH "${entete}" longueur)
  math(EXPR debut "${debut} + ${longueur}")
  string(SUBSTRING "${texte}" ${debut} -1 suite)
  string(FIND "${suite}" "\n```" fin)
  math(EXPR fin "${fin} + 1")
  string(SUBSTRING "${suite}" 0 ${fin} bloc)
  file(WRITE ${dossier}/${fichier} "${bloc}")
  set(${variable} ${fichier} PARENT_SCOPE)
endfunction()
