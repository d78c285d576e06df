// A configuration file made ready for one machine as it is copied: the trace
// directory and the drivers' file names are the two things in it that
// depend on where and on which system it is installed.
#ifndef MIRDO_OUTILS_ADAPTATION_CONFIG_H
#define MIRDO_OUTILS_ADAPTATION_CONFIG_H

#include <string>

namespace mirdo::outils {

// The text with the DirExe key of section DIR set to `dirExe` (the key, or
// the section, added when missing) and `extension` (".so", ".dll") added to
// every NomLib value of a Protocole section that has none. Every other line
// is kept as it is; line ends become "\n". Section and key names are matched
// without regard to case, as the profile functions match them.
std::string AdapterConfiguration(const std::string &texte, const std::string &dirExe,
                                 const std::string &extension);

}  // namespace mirdo::outils

#endif
