// mirdo list [--config-dir DIR] [--json]: the readers of a configuration,
// by the core's own examination of the file (nothing is connected).
#include <string>

#include "mirdo/commandes/analyse_arguments.h"
#include "mirdo/commandes/client_mirdo.h"
#include "mirdo/commandes/commandes.h"
#include "mirdo/verification/examen_configuration.h"
#include "mirdo/verification/rendu_liste.h"

namespace mirdo::outils {

// Works out which mirdo.ini to read, examines it and prints its readers as text or JSON. The path
// is built from --config-dir when that is given, else taken from ConfigurationInstallee(). The
// list is printed whatever the examination found; a file that cannot be read also gets its reason
// on the error stream. Only the status held by the Examen decides the exit status.
int CommandeList(const Arguments &arguments, Console &console)
{
    const SousCommande *commande = ChercherSousCommande("list");
    LigneCommande ligne;
    if (auto faute = AnalyserArguments("list", arguments, {{OPTION_REPERTOIRE}, {"--json"}}, ligne))
        return ErreurUsage(console, *faute, commande);
    if (!ligne.arguments.empty())
        return ErreurUsage(console, "list: takes no argument, only options", commande);
    // The examination reads any file: --config-dir serves on Windows too.
    const std::string repertoire = ligne.Valeur(OPTION_REPERTOIRE);
    // A separator is added only when the directory lacks one: on Linux "conf" and "conf/" both
    // give "conf/mirdo.ini". A '/' is accepted at the end on Windows too. Testing for an empty
    // directory first is what makes back() valid.
    const std::string chemin =
        repertoire.empty()
            ? ConfigurationInstallee()
            : repertoire +
                  (repertoire.back() == '/' || repertoire.back() == SeparateurChemins()
                       ? ""
                       : std::string(1, SeparateurChemins())) +
                  "mirdo.ini";
    if (chemin.empty()) {
        console.erreurs << "mirdo: list: the Windows directory cannot be obtained; name it with "
                        << OPTION_REPERTOIRE << '\n';
        return SORTIE_ECHEC;
    }
    const Examen examen = ExaminerConfiguration(chemin);
    console.sortie << (ligne.Drapeau("--json") ? RendreListeJson(examen) : RendreListe(examen));
    if (!examen.illisible.empty())
        console.erreurs << "mirdo: list: " << examen.chemin << ": " << examen.illisible << '\n';
    return examen.statut == 0 ? SORTIE_SUCCES : SORTIE_ECHEC;
}

}  // namespace mirdo::outils
