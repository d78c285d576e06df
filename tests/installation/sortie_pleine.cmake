# cmake -P: the tool with its standard output on a full disk (/dev/full):
# each command that writes a report answers a failure and says so on the
# error stream, rather than 0 for a report nobody got. The variables come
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
    if(sortie STREQUAL "/dev/full" AND
       (statut EQUAL 0 OR NOT erreurs MATCHES "mirdo: the output could not be written"))
      string(APPEND fautes "mirdo ${nom} >/dev/full: status ${statut}\n${erreurs}\n")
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
