// What the client commands share: which library file they load, and the
// loading itself with its failure told on the error stream.
#ifndef MIRDO_OUTILS_CLIENT_MIRDO_H
#define MIRDO_OUTILS_CLIENT_MIRDO_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mirdo/commandes/analyse_arguments.h"
#include "mirdo/commandes/bibliotheque_mirdo.h"
#include "mirdo/commandes/commandes.h"

namespace mirdo::outils {

// The value of --library, else the library found near the tool
// (emplacements.h); empty when there is none.
std::string CheminBibliotheque(const LigneCommande &ligne);

// Loads the library; false after telling why on the error stream (for an
// empty path, where it was looked for).
bool ChargerPourClient(BibliothequeMirdo &bibliotheque, const std::string &chemin,
                       Console &console);

// The option that names the directory of mirdo.ini for one run, in the
// options of exchange and version, and its lines of help.
constexpr const char OPTION_REPERTOIRE[] = "--config-dir";
#define MIRDO_AIDE_REPERTOIRE                                                        \
    "  --config-dir DIR  the directory of mirdo.ini and the drivers, for this run\n" \
    "                    (Linux: in place of MIRDO_WINDIR; Windows: refused, the\n"  \
    "                    library reads the Windows directory)\n"

// The directory --config-dir names, empty when it is not given; why the
// command line is wrong when it names one where the library's directory
// cannot be chosen (Windows).
std::optional<std::string> LireRepertoireConfiguration(const std::string &commande,
                                                       const LigneCommande &ligne,
                                                       std::string &repertoire);

// After a call answered CR_CONFIG_ABSENTE: which file the library looked for
// and why it found none, on the error stream.
void SignalerConfigurationAbsente(const std::string &commande, Console &console);

// Why the library has no directory of mirdo.ini, judged as the library
// judges it (empty, or too long for the configuration's path to fit its 260
// bytes); empty when the directory is usable.
std::string DefautRepertoireWindows(const std::string &repertoire);

// The configuration the library reads, for a report: its path, or "none"
// and why.
std::string ConfigurationCourante();

// What LireVersion hands out, decoded.
struct VersionMirdo {
    uint16_t statut = 0;
    std::string version;  // "03.05", escaped as the tree renderer escapes text
    struct Pilote {
        uint32_t protocole;
        std::string version;  // the four characters, escaped
    };
    std::vector<Pilote> pilotes;
};

// Calls LireVersion with room for every driver the library can hold.
VersionMirdo LireVersionMirdo(const AppelsMirdo &appels);

// A text padded with spaces to `largeur` characters (never cut).
std::string Colonne(const std::string &texte, size_t largeur);

}  // namespace mirdo::outils

#endif
