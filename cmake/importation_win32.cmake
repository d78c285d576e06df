# The import libraries of MIRDOW32.dll, for mingw and for Microsoft's linker,
# usable by a client compiled with mirdo.h, and the .def installed for client
# tools (MIRDO_DEF_INSTALLE).
#
# 32-bit. ld writes the import library from the export names of
# MIRDOW32.def, so it holds cdecl symbols (_OuvrirSession); a client calling
# the __stdcall functions of mirdo.h asks for _OuvrirSession@16 and cannot
# link. dlltool, given the decorated names and --kill-at, writes decorated
# symbols that import the undecorated exports: it replaces ld's import
# library after each link of the DLL. The DLL itself, and its export table,
# are left as ld made them.
#
# 64-bit. No decoration: the plain .def (cmake/largeur_windows.cmake) is the
# one installed, and ld's own import library, written from it, holds the
# names a 64-bit client asks for (OuvrirSession).

if(NOT MIRDO_WIN64)
  # The decorated form of MIRDOW32.def ("OuvrirSession = OuvrirSession@16"
  # becomes "OuvrirSession@16").
  set(MIRDO_DEF_INSTALLE ${CMAKE_BINARY_DIR}/installation/MIRDOW32.def)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MIRDO_DEF_EXPORTS})
  file(READ ${MIRDO_DEF_EXPORTS} MIRDO_DEF_TEXTE)
  string(REGEX REPLACE "[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*([A-Za-z_][A-Za-z0-9_]*@[0-9]+)" "\\1"
         MIRDO_DEF_TEXTE "${MIRDO_DEF_TEXTE}")
  file(CONFIGURE OUTPUT ${MIRDO_DEF_INSTALLE} CONTENT "${MIRDO_DEF_TEXTE}" @ONLY)
  if(NOT CMAKE_DLLTOOL)
    message(FATAL_ERROR "dlltool not found (CMAKE_DLLTOOL): the import library of MIRDOW32.dll needs it")
  endif()
  add_custom_command(TARGET mirdo POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${MIRDO_DEF_INSTALLE}
            --dllname $<TARGET_FILE_NAME:mirdo> --output-lib $<TARGET_LINKER_FILE:mirdo>
    COMMENT "Import library of MIRDOW32.dll with the __stdcall symbols of mirdo.h"
    VERBATIM)
  set(MIRDO_MACHINE_MSVC i386)
  set(MIRDO_DECORATION_MSVC -k)
else()
  set(MIRDO_DEF_INSTALLE ${MIRDO_DEF_EXPORTS})
  set(MIRDO_MACHINE_MSVC i386:x86-64)
  set(MIRDO_DECORATION_MSVC "")
endif()

# The import library for Microsoft's linker (and lld-link), MIRDOW32.lib.
# Microsoft's own "lib /def:" assumes cdecl functions and cannot write the
# 32-bit one; llvm-dlltool, given the decorated names and -k, writes the
# symbols an MSVC program compiled with mirdo.h asks for
# (__imp__OuvrirSession@16), each importing the undecorated export
# (docs/installation.md). The 64-bit one comes from the plain .def
# (__imp_OuvrirSession).
find_program(MIRDO_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 llvm-dlltool-15 llvm-dlltool-16)
if(NOT MIRDO_LLVM_DLLTOOL)
  message(FATAL_ERROR "llvm-dlltool not found (Debian package llvm): the MSVC import library "
                      "MIRDOW32.lib needs it")
endif()
set(MIRDO_LIB_MSVC ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/MIRDOW32.lib)
add_custom_command(TARGET mirdo POST_BUILD
  COMMAND ${MIRDO_LLVM_DLLTOOL} -m ${MIRDO_MACHINE_MSVC} ${MIRDO_DECORATION_MSVC}
          -d ${MIRDO_DEF_INSTALLE} -D $<TARGET_FILE_NAME:mirdo> -l ${MIRDO_LIB_MSVC}
  COMMENT "MSVC import library MIRDOW32.lib"
  VERBATIM)
