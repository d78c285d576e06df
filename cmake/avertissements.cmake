# Every target of the project is compiled with the same warnings; they are
# errors when MIRDO_WERROR is on, as every preset sets it.
function(mirdo_avertissements cible)
  target_compile_options(${cible} PRIVATE -Wall -Wextra -Wshadow -Wno-unused-parameter)
  if(MIRDO_WERROR)
    target_compile_options(${cible} PRIVATE -Werror)
  endif()
endfunction()
