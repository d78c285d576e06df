# A protocol driver library: pilote_NAME.so on Linux, pilote_NAME.dll on
# Windows with undecorated __stdcall exports from its .def file.
function(mirdo_pilote nom)
  cmake_parse_arguments(P "" "DEF" "SOURCES" ${ARGN})
  if(WIN32)
    add_library(${nom} MODULE ${P_SOURCES} ${P_DEF})
  else()
    add_library(${nom} MODULE ${P_SOURCES})
    target_compile_options(${nom} PRIVATE -fvisibility=hidden)
  endif()
  set_target_properties(${nom} PROPERTIES PREFIX "")
  target_include_directories(${nom} PRIVATE ${PROJECT_SOURCE_DIR}/include)
  mirdo_avertissements(${nom})
endfunction()
