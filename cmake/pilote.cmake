# A protocol driver library: pilote_NAME.so on Linux, pilote_NAME.dll on
# Windows with undecorated __stdcall exports from its .def file (its plain
# form on 64-bit Windows, cmake/largeur_windows.cmake).
function(mirdo_pilote nom)
  cmake_parse_arguments(P "" "DEF" "SOURCES" ${ARGN})
  if(WIN32)
    mirdo_def_largeur(P_DEF ${P_DEF})
    add_library(${nom} MODULE ${P_SOURCES} ${P_DEF})
  else()
    add_library(${nom} MODULE ${P_SOURCES})
    target_compile_options(${nom} PRIVATE -fvisibility=hidden)
  endif()
  set_target_properties(${nom} PROPERTIES PREFIX "")
  target_include_directories(${nom} PRIVATE ${PROJECT_SOURCE_DIR}/include)
  mirdo_avertissements(${nom})
endfunction()
