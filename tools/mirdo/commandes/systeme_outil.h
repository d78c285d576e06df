// What the tool needs from the system it runs on, one file per build
// (tools/mirdo/commandes/posix/, tools/mirdo/commandes/win32/): loading the library as a client
// loads it. The rest of the tool's system facts (its own folder, file names,
// the Windows directory) are declared in bibliotheque_mirdo.h and defined
// there too.
#ifndef MIRDO_OUTILS_SYSTEME_OUTIL_H
#define MIRDO_OUTILS_SYSTEME_OUTIL_H

#include <string>

namespace mirdo::outils {

// Loads a library by its full path; null, with the system's own reason in
// `raison`, when the system refuses it.
void *OuvrirBibliotheque(const std::string &chemin, std::string &raison);
void *SymboleBibliotheque(void *poignee, const char *nom);
void FermerBibliotheque(void *poignee);

}  // namespace mirdo::outils

#endif
