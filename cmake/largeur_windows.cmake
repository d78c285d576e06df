# The width of a Windows build: MIRDO_WIN64 is on for 64-bit Windows (the
# win64 preset), off for 32-bit Windows and for Linux.
#
# __stdcall names are decorated on 32-bit Windows only (OuvrirSession@16): a
# .def of the project maps the plain names to the decorated ones
# (NAME = NAME@n). 64-bit Windows has one calling convention and no
# decoration: the same .def in its plain form (NAME) serves there.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(MIRDO_WIN64 ON)
else()
  set(MIRDO_WIN64 OFF)
endif()

# The win64 build tree whose installation the 32-bit build's Windows packages
# carry in x64/ (cmake/paquets.cmake), when it has been built.
if(WIN32 AND NOT MIRDO_WIN64)
  set(MIRDO_CONSTRUCTION_WIN64 ${PROJECT_SOURCE_DIR}/build/win64 CACHE PATH
      "The win64 build tree whose installation the Windows packages carry in x64/")
endif()

# `variable` receives the .def a build of this width links with: `source`
# itself on 32-bit Windows; on 64-bit Windows its plain form, written into
# the build tree.
function(mirdo_def_largeur variable source)
  if(NOT MIRDO_WIN64)
    set(${variable} ${source} PARENT_SCOPE)
    return()
  endif()
  get_filename_component(source ${source} ABSOLUTE)
  get_filename_component(nom ${source} NAME)
  set(plat ${CMAKE_BINARY_DIR}/def64/${nom})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} texte)
  string(REGEX REPLACE "([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*[A-Za-z_][A-Za-z0-9_]*@[0-9]+" "\\1"
         texte "${texte}")
  file(CONFIGURE OUTPUT ${plat} CONTENT "${texte}" @ONLY)
  set(${variable} ${plat} PARENT_SCOPE)
endfunction()
