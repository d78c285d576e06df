# cmake -P: the public headers compiled as the sites' compilers take them.
# entetes/client.c (the four headers a client includes, used as a client
# uses them) and entetes/pilote.c (a driver's nine entry points under the
# driver header's check) are compiled as C89 and C++98 with -pedantic-errors,
# and as C99/C11 and C++17, by gcc, clang and mingw-w64 (32-bit and 64-bit),
# and by clang in the mode of Visual C++ 2008 (_MSC_VER 1500, no <stdint.h>),
# for x86 and x64, with no header of the system reachable at all. entetes/pilote_faux.c, a ProExchange of the wrong
# type, must be refused wherever the driver header can check it.
# The variables come from tests/installation/CMakeLists.txt: ENTETES (the
# sources' include/), ESSAIS (this folder).
cmake_minimum_required(VERSION 3.25)

set(avertissements -Wall -Wextra -Werror -pedantic-errors)
set(c89 -x c -std=c89 ${avertissements})
set(c99 -x c -std=c99 ${avertissements})
set(c11 -x c -std=c11 ${avertissements})
set(cxx98 -x c++ -std=c++98 ${avertissements})
set(cxx17 -x c++ -std=c++17 ${avertissements})
# clang as Visual C++ 2008 compiles: its version macro, and no include path.
set(msvc2008 --target=i686-pc-windows-msvc -fms-compatibility-version=15.00 -nostdinc)
set(msvc_c89 ${msvc2008} ${c89})
set(msvc_cxx98 ${msvc2008} ${cxx98})
# The same for a 64-bit Windows project (Visual C++ 2008 had x64).
set(msvc64_c89 --target=x86_64-pc-windows-msvc -fms-compatibility-version=15.00 -nostdinc ${c89})

# compiler | flags | files
set(cas
  "gcc|c89|client.c pilote.c"
  "gcc|c99|client.c"
  "gcc|c11|pilote.c"
  "g++|cxx98|client.c pilote.c"
  "g++|cxx17|client.c pilote.c"
  "clang|c89|client.c pilote.c"
  "clang|c99|client.c"
  "clang|c11|pilote.c"
  "clang++|cxx98|client.c pilote.c"
  "clang++|cxx17|client.c pilote.c"
  "i686-w64-mingw32-gcc|c89|client.c pilote.c"
  "i686-w64-mingw32-gcc|c99|client.c"
  "i686-w64-mingw32-g++|cxx98|client.c pilote.c"
  "x86_64-w64-mingw32-gcc|c89|client.c pilote.c"
  "x86_64-w64-mingw32-g++|cxx98|client.c pilote.c"
  "clang|msvc_c89|client.c pilote.c"
  "clang++|msvc_cxx98|client.c pilote.c"
  "clang|msvc64_c89|client.c pilote.c")

set(fautes "")
set(compiles 0)
foreach(ligne IN LISTS cas)
  string(REPLACE "|" ";" champs "${ligne}")
  list(GET champs 0 compilateur)
  list(GET champs 1 drapeaux)
  list(GET champs 2 fichiers)
  find_program(programme_${compilateur} NAMES ${compilateur})
  if(NOT programme_${compilateur})
    string(APPEND fautes "${compilateur} not found (Debian packages gcc, g++, clang, "
                         "g++-mingw-w64-i686, g++-mingw-w64-x86-64-posix)\n")
    continue()
  endif()
  separate_arguments(fichiers)
  foreach(fichier IN LISTS fichiers)
    execute_process(COMMAND ${programme_${compilateur}} ${${drapeaux}} -fsyntax-only
                            -I${ENTETES} ${ESSAIS}/entetes/${fichier}
                    RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
    if(NOT statut EQUAL 0)
      string(APPEND fautes "${compilateur} ${drapeaux} ${fichier}:\n${sortie}\n")
    else()
      math(EXPR compiles "${compiles} + 1")
    endif()
  endforeach()
  # The wrong entry point, where the check exists: C++ always, C with GCC's
  # and clang's builtins (not in Visual C++'s mode).
  if(fichiers MATCHES "pilote.c" AND NOT drapeaux MATCHES "^msvc(64)?_c89$")
    execute_process(COMMAND ${programme_${compilateur}} ${${drapeaux}} -fsyntax-only
                            -I${ENTETES} ${ESSAIS}/entetes/pilote_faux.c
                    RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
    if(statut EQUAL 0 OR NOT sortie MATCHES "ProExchange")
      string(APPEND fautes "${compilateur} ${drapeaux}: a ProExchange of the wrong type was "
                           "not refused (status ${statut}):\n${sortie}\n")
    endif()
  endif()
endforeach()
if(fautes)
  message(FATAL_ERROR "${fautes}")
endif()
message(STATUS "${compiles} compilations of the public headers, each clean")
