# cmake -P: the tool with its standard output on a full disk (/dev/full):
# each command that writes a report answers a failure (1, check's warnings'
# 3 included) and says so once on the error stream, rather than 0 for a
# report nobody got. The variables come
# from tests/installation/CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)

set(fautes "")
foreach(commande "help" "--version" "help;trace" "check;${SOURCES}/examples/mirdo.ini"
                 "trace;${SOURCES}/tools/mirdo/FORMAT_TRACE.md")
  foreach(sortie /dev/full /dev/null)
    execute_process(COMMAND ${EMULATEUR} ${OUTIL} ${commande} OUTPUT_FILE ${sortie} TIMEOUT 120
                    RESULT_VARIABLE statut ERROR_VARIABLE erreurs)
    string(REPLACE ";" " " nom "${commande}")
    set(ecrite "${statut}${erreurs}")
    string(REGEX MATCHALL "mirdo: the output could not be written" dits "${erreurs}")
    list(LENGTH dits fois)
    if(sortie STREQUAL "/dev/full" AND (NOT statut EQUAL 1 OR NOT fois EQUAL 1))
      string(APPEND fautes "mirdo ${nom} >/dev/full: status ${statut}, said ${fois} times\n${erreurs}\n")
    endif()
    # The same command writing to a sink that takes everything: the failure
    # above is the full disk's, not the command's own (trace of a text file
    # fails either way, and says why).
    if(sortie STREQUAL "/dev/null" AND erreurs MATCHES "could not be written")
      string(APPEND fautes "mirdo ${nom} >/dev/null: ${erreurs}\n")
    endif()
  endforeach()
endforeach()
if(fautes)
  message(FATAL_ERROR "${fautes}")
endif()
