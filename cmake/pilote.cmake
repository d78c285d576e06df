# The C++ runtime of the product's modules on Windows (MIRDOW32.dll and the
# shipped drivers): the one built for Win32 threads, beside the compiler of
# the build, which is the POSIX-threads one (the tests need std::thread). The
# POSIX-threads runtime brings winpthread into each module that links it
# statically, and winpthread takes a thread-local slot of the process at each
# load that it never gives back: after about a thousand loads the process has
# none left and the next load aborts. The two runtimes differ only in their
# threads, clocks and sleeps (bits/c++config.h), which the modules do not use
# (they take the system's locks and clocks), so the modules' objects link
# with either; the test sans_winpthread checks what they link.
if(WIN32)
  string(REGEX REPLACE "-posix$" "-win32" MIRDO_CXX_WIN32 "${CMAKE_CXX_COMPILER}")
  execute_process(COMMAND ${MIRDO_CXX_WIN32} -print-libgcc-file-name
                  OUTPUT_VARIABLE MIRDO_LIBGCC_WIN32 OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE MIRDO_SANS_WIN32 ERROR_QUIET)
  if(MIRDO_SANS_WIN32 OR NOT EXISTS "${MIRDO_LIBGCC_WIN32}" OR MIRDO_CXX_WIN32 STREQUAL CMAKE_CXX_COMPILER)
    message(FATAL_ERROR "The Win32-threads variant of ${CMAKE_CXX_COMPILER} is missing "
                        "(${MIRDO_CXX_WIN32}): install the mingw-w64 g++ package of that variant")
  endif()
  get_filename_component(MIRDO_EXECUTION_WIN32 "${MIRDO_LIBGCC_WIN32}" DIRECTORY)
endif()

# Links `cible`, a module of the product, with that runtime (no-op elsewhere).
function(mirdo_execution_produit cible)
  if(WIN32)
    # Before the compiler's own directories: -lstdc++, -lgcc and -lgcc_eh
    # are found here first.
    target_link_directories(${cible} BEFORE PRIVATE ${MIRDO_EXECUTION_WIN32})
  endif()
endfunction()

# A protocol driver library: pilote_NAME.so on Linux, pilote_NAME.dll on
# Windows with undecorated __stdcall exports from its .def file. ESSAI: a
# driver of the tests only, never shipped, which may use the standard
# threads (and so keeps the build's own runtime).
function(mirdo_pilote nom)
  cmake_parse_arguments(P "ESSAI" "DEF" "SOURCES" ${ARGN})
  if(WIN32)
    add_library(${nom} MODULE ${P_SOURCES} ${P_DEF})
  else()
    add_library(${nom} MODULE ${P_SOURCES})
    target_compile_options(${nom} PRIVATE -fvisibility=hidden)
  endif()
  set_target_properties(${nom} PROPERTIES PREFIX "")
  target_include_directories(${nom} PRIVATE ${PROJECT_SOURCE_DIR}/include)
  mirdo_avertissements(${nom})
  if(NOT P_ESSAI)
    mirdo_execution_produit(${nom})
  endif()
endfunction()
