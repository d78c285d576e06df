// Where the tool finds the library, the simulated driver and the example
// configuration when the command line names none: relative to its own
// program, never at a path fixed when it was built, so that an installed
// copy works wherever its prefix was put and whatever became of the sources.
//
// Each file is looked for first where the installation puts it, seen from
// the program's folder (the library in ../lib natively, the drivers in
// ../lib/mirdo/pilotes, the example in ../share/mirdo), then
// beside the program, where the build tree has the library and the drivers.
// The example is looked for at its installed place only (a mirdo.ini beside
// the program may be anything); the build tree holds a copy of it there.
#ifndef MIRDO_OUTILS_EMPLACEMENTS_H
#define MIRDO_OUTILS_EMPLACEMENTS_H

#include <string>
#include <vector>

namespace mirdo::outils {

struct Recherche {
    std::string chemin;                // the first candidate that exists; empty when none
    std::vector<std::string> essayes;  // every candidate, in the order looked at
};

// `fichier` looked for in `repertoireOutil` + `relatif` (a folder relative to
// the program's, "/"-separated, empty for the program's own), then, with
// `aussiACote`, in `repertoireOutil` itself; the paths are normalised for
// this system.
Recherche ChercherPresDeLOutil(const std::string &repertoireOutil, const std::string &relatif,
                               const std::string &fichier, bool aussiACote = true);

// The same from the running program's folder, for the three files.
Recherche ChercherBibliotheque();
Recherche ChercherPiloteSimule();
Recherche ChercherExemple();

// "a", "a or b", "a, b or c": the candidates for a message.
std::string ListeEssais(const Recherche &recherche);

}  // namespace mirdo::outils

#endif
