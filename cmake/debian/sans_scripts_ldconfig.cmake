# Run by cpack after the Debian packages are made (CPACK_POST_BUILD_SCRIPTS).
# CPack gives a package holding a shared library in /usr/lib a postinst and a
# postrm that call ldconfig, with no way to turn them off; Debian updates the
# loader's cache through libc's ldconfig trigger instead, which libmirdo3
# activates (its control file triggers). Each package whose maintainer
# scripts do nothing else is rebuilt without them, with dpkg-deb, as root's
# files.
foreach(paquet IN LISTS CPACK_PACKAGE_FILES)
  if(NOT paquet MATCHES "\\.deb$")
    continue()
  endif()
  set(arbre ${paquet}.arbre)
  file(REMOVE_RECURSE ${arbre})
  execute_process(COMMAND dpkg-deb -R ${paquet} ${arbre} RESULT_VARIABLE statut)
  if(NOT statut EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -R ${paquet} failed (${statut})")
  endif()
  set(retires "")
  foreach(script postinst postrm)
    if(EXISTS ${arbre}/DEBIAN/${script})
      file(READ ${arbre}/DEBIAN/${script} texte)
      string(REGEX REPLACE "#![^\n]*\n|set -e\n|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n|[ \t]*ldconfig\n|fi\n|[ \t\n]" ""
             reste "${texte}")
      if(reste STREQUAL "")
        file(REMOVE ${arbre}/DEBIAN/${script})
        list(APPEND retires ${script})
      endif()
    endif()
  endforeach()
  if(retires)
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip -b ${arbre} ${paquet}
                    RESULT_VARIABLE statut OUTPUT_QUIET)
    if(NOT statut EQUAL 0)
      message(FATAL_ERROR "dpkg-deb -b ${paquet} failed (${statut})")
    endif()
  endif()
  file(REMOVE_RECURSE ${arbre})
endforeach()
