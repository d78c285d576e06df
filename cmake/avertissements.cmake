# Every target of the project is compiled with the same warnings; they are
# errors when MIRDO_WERROR is on, as every preset sets it. The core (src/,
# argument COEUR) also gets -Wconversion: an implicit narrowing there (a
# 32-bit count into a 16-bit record field) is a status or a record wrong, so
# each one is written out where it is meant. Signedness is left out, as GCC's
# -Wconversion leaves it out of C++ and clang's does not: the same check on
# every compiler.
function(mirdo_avertissements cible)
  cmake_parse_arguments(A "COEUR" "" "" ${ARGN})
  target_compile_options(${cible} PRIVATE -Wall -Wextra -Wshadow -Wno-unused-parameter)
  if(A_COEUR)
    target_compile_options(${cible} PRIVATE -Wconversion -Wno-sign-conversion)
  endif()
  if(MIRDO_WERROR)
    target_compile_options(${cible} PRIVATE -Werror)
  endif()
endfunction()
