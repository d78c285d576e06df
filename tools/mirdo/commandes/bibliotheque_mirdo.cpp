/*
 * Opens the shared library and fills a table of function pointers by exported name, so that a
 * client gets the complete set of calls or none. Charger drops the previous library first, then
 * checks the path, opens the file and resolves the names; a failure at one of these steps leaves a
 * reason and no open handle.
 */
#include "mirdo/commandes/bibliotheque_mirdo.h"

#include <filesystem>

#include "mirdo/commandes/systeme_outil.h"

namespace mirdo::outils {
namespace {

template <typename Fonction>
bool Resoudre(void *poignee, const char *nom, Fonction &fonction, std::string &manquants)
{
    fonction = reinterpret_cast<Fonction>(SymboleBibliotheque(poignee, nom));
    if (fonction == nullptr)
        manquants += manquants.empty() ? nom : std::string(", ") + nom;
    return fonction != nullptr;
}

std::string ResoudreTout(void *h, AppelsMirdo &a)
{
    std::string m;
// One name serves as both the exported symbol and the field. Resolution goes on after a failure,
// so the message lists every missing call.
#define MIRDO_RESOUDRE_APPEL(nom) Resoudre(h, #nom, a.nom, m);
    MIRDO_APPELS(MIRDO_RESOUDRE_APPEL)
#undef MIRDO_RESOUDRE_APPEL
    return m;
}

}  // namespace

bool BibliothequeMirdo::Charger(const std::string &chemin)
{
    Decharger();
    raison_.clear();
    // A bare file name would be looked for in the system's search path.
    std::error_code erreur;
    const std::filesystem::path complet = std::filesystem::absolute(chemin, erreur);
    if (erreur || !std::filesystem::is_regular_file(complet, erreur)) {
        raison_ = "no such file";
        return false;
    }
    poignee_ = OuvrirBibliotheque(complet.string(), raison_);
    if (poignee_ == nullptr)
        return false;
    const std::string manquants = ResoudreTout(poignee_, appels_);
    if (!manquants.empty()) {
        raison_ = "not a MIRDOW32 library: it does not export " + manquants;
        Decharger();
        return false;
    }
    return true;
}

void BibliothequeMirdo::Decharger()
{
    if (poignee_ != nullptr)
        FermerBibliotheque(poignee_);
    poignee_ = nullptr;
    // The pointers lead into the unloaded library, so they are cleared with the handle.
    appels_ = AppelsMirdo{};
}

}  // namespace mirdo::outils
