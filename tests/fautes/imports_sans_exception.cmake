# Checks that the library and the drivers we ship take nothing from the C++
# runtime that allocates or throws: a C client that loads them at run time
# brings that runtime in with them, and once memory is short the first
# exception thrown in a thread ends the process (the runtime cannot allocate
# its per-thread exception data). Every path counts, not only those the
# allocation sweep of balayage_client_c.cpp reaches. What a module may take:
# the unwinder's personality (no exception is ever thrown through it), the
# guards of function-local statics, the type information of the
# platform's classes and the delete of their virtual destructors. Run with:
#   cmake -DNM=<nm> -DMODULES=<file>,<file>... -P imports_sans_exception.cmake
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
set(permis
  __gxx_personality_v0
  __cxa_guard_acquire __cxa_guard_release __cxa_guard_abort
  __cxa_pure_virtual
  _ZdlPv _ZdlPvm
  _ZTVN10__cxxabiv117__class_type_infoE
  _ZTVN10__cxxabiv120__si_class_type_infoE
  _ZTVN10__cxxabiv121__vmi_class_type_infoE)
string(REPLACE "," ";" modules "${MODULES}")
set(fautes "")
foreach(module IN LISTS modules)
  get_filename_component(nom ${module} NAME)
  execute_process(COMMAND ${NM} -D --undefined-only ${module} OUTPUT_VARIABLE sortie RESULT_VARIABLE r)
  if(r)
    list(APPEND fautes "${nom}: ${NM} failed")
    continue()
  endif()
  # The C++ runtime's names carry its symbol versions.
  string(REGEX MATCHALL "[^ \n]+@(GLIBCXX|CXXABI)_[0-9.]+" importes "${sortie}")
  foreach(importe IN LISTS importes)
    string(REGEX REPLACE "@.*" "" symbole "${importe}")
    if(NOT symbole IN_LIST permis)
      list(APPEND fautes "${nom} takes ${symbole}")
    endif()
  endforeach()
endforeach()
if(fautes)
  list(JOIN fautes "\n  " texte)
  message(FATAL_ERROR "what may throw or allocate in the C++ runtime (c++filt names them):\n  ${texte}")
endif()
list(LENGTH modules n)
message(STATUS "${n} modules take nothing that throws from the C++ runtime")
