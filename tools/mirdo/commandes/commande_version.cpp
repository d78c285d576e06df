// mirdo version [--library PATH] [--config-dir DIR]: the library's version
// and its drivers', as LireVersion hands them out, with the status of the
// initialisation it ran.
#include <optional>
#include <string>

#include "mirdo/commandes/client_mirdo.h"
#include "mirdo/commandes/commandes.h"
#include "mirdo/rendu/statut_texte.h"

namespace mirdo::outils {
namespace {

// Loads the library, has LireVersionMirdo query it and prints the answer as rows with a label
// column of fixed width. The directory choice is made before the load and lasts until the command
// returns. The rows are printed even when the initialisation failed, so its status can be read
// there. That same status then sets the exit status and, for CR_CONFIG_ABSENTE, adds the
// explanation on the error stream.
constexpr size_t LARGEUR = 16;

void EcrireVersion(std::ostream &sortie, const std::string &chemin, const VersionMirdo &v)
{
    sortie << Colonne("library", LARGEUR) << chemin << '\n'
           << Colonne("configuration", LARGEUR) << ConfigurationCourante() << '\n'
           << Colonne("version", LARGEUR) << v.version << '\n'
           << Colonne("initialisation", LARGEUR) << TexteStatut(v.statut) << '\n';
    if (v.pilotes.empty())
        sortie << Colonne("drivers", LARGEUR) << "none identified\n";
    // Only the first driver carries the label. With two drivers, the second row starts with 16
    // spaces, so both "protocol" words line up.
    for (size_t i = 0; i < v.pilotes.size(); ++i)
        sortie << Colonne(i == 0 ? "drivers" : "", LARGEUR) << "protocol " << v.pilotes[i].protocole
               << "  version \"" << v.pilotes[i].version << "\"\n";
}

}  // namespace

int CommandeVersion(const Arguments &arguments, Console &console)
{
    const SousCommande *commande = ChercherSousCommande("version");
    LigneCommande ligne;
    if (auto faute =
            AnalyserArguments("version", arguments, {{"--library", OPTION_REPERTOIRE}, {}}, ligne))
        return ErreurUsage(console, *faute, commande);
    if (!ligne.arguments.empty())
        return ErreurUsage(console, "version: takes no argument", commande);
    std::string repertoire;
    if (auto faute = LireRepertoireConfiguration("version", ligne, repertoire))
        return ErreurUsage(console, *faute, commande);
    // Left empty without --config-dir, so that the library keeps its own choice. Being declared
    // before the library object, it is destroyed after it.
    std::optional<ChoixRepertoireWindows> choix;
    if (!repertoire.empty())
        choix.emplace(repertoire);
    BibliothequeMirdo bibliotheque;
    const std::string chemin = CheminBibliotheque(ligne);
    if (!ChargerPourClient(bibliotheque, chemin, console))
        return SORTIE_ECHEC;
    const VersionMirdo v = LireVersionMirdo(bibliotheque.Appels());
    EcrireVersion(console.sortie, chemin, v);
    if (v.statut == CR_CONFIG_ABSENTE)
        SignalerConfigurationAbsente("version", console);
    return v.statut == CR_OK ? SORTIE_SUCCES : SORTIE_ECHEC;
}

}  // namespace mirdo::outils
