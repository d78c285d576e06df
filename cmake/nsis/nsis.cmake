# The Windows installer (CPack's NSIS generator, with our own script
# NSIS.template.in of this folder). It installs the whole layout in a folder
# of its own (C:\Program Files\MIRDOW32 by default) and, unless told not to,
# the drop-in that existing applications need: MIRDOW32.dll where the
# system's loader finds it for every application, the shipped drivers and,
# only when there is none, an example mirdo.ini in the Windows directory.
# docs/installation.md tells what it does; docs/decisions.md why.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_PACKAGE_INSTALL_DIRECTORY MIRDOW32)
# One uninstall entry whatever the version: the version is its field, and a
# newer installer upgrades that entry in place.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY MIRDOW32)
set(CPACK_NSIS_PACKAGE_NAME MIRDOW32)
set(CPACK_NSIS_DISPLAY_NAME MIRDOW32)
# The library is found in the system folder (drop-in) or beside each
# application, never through PATH.
set(CPACK_NSIS_MODIFY_PATH OFF)
# The licence page reads the text as Windows writes it.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE MIRDO_TEXTE_LICENCE)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/installation/LICENSE.txt CONTENT "${MIRDO_TEXTE_LICENCE}"
     @ONLY NEWLINE_STYLE CRLF)
set(CPACK_MIRDO_NSIS_LICENCE ${CMAKE_BINARY_DIR}/installation/LICENSE.txt)

