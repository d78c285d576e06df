# Checks that the product's Windows modules neither import nor embed
# winpthread, the POSIX-threads runtime of mingw-w64: a module that links it
# takes one thread-local slot of the process at each load and never gives it
# back (cmake/pilote.cmake). Run with:
#   cmake -DOBJDUMP=<objdump> -DMODULES=<file>,<file>... -P sans_winpthread.cmake
string(REPLACE "," ";" modules "${MODULES}")
set(fautes "")
foreach(module IN LISTS modules)
  get_filename_component(nom ${module} NAME)
  execute_process(COMMAND ${OBJDUMP} -p -t ${module} OUTPUT_VARIABLE sortie RESULT_VARIABLE r)
  if(r)
    list(APPEND fautes "${nom}: ${OBJDUMP} failed")
    continue()
  endif()
  if(sortie MATCHES "DLL Name: [^\n]*pthread")
    list(APPEND fautes "${nom} imports winpthread")
  endif()
  # The embedded runtime shows by its names; a module without its symbol
  # table cannot be judged.
  string(REGEX MATCHALL "\\(sec +[0-9]+\\)[^\n]*\n" symboles "${sortie}")
  list(LENGTH symboles nombre)
  if(nombre LESS 100)
    list(APPEND fautes "${nom}: no symbol table to look at")
  endif()
  string(REGEX MATCHALL "[^\n ]*pthread[^\n ]*" noms "${sortie}")
  if(noms)
    list(REMOVE_DUPLICATES noms)
    list(LENGTH noms n)
    list(SUBLIST noms 0 3 exemples)
    list(JOIN exemples " " exemples)
    list(APPEND fautes "${nom} embeds winpthread (${n} names, among them ${exemples})")
  endif()
endforeach()
if(fautes)
  list(JOIN fautes "\n  " texte)
  message(FATAL_ERROR "winpthread in the product:\n  ${texte}")
endif()
list(LENGTH modules n)
message(STATUS "${n} modules without winpthread")
