/*
 * Builds candidate paths from the program's folder, tests them on disk and returns both the first
 * regular file and the paths tried. The three finders differ only in the relative folder, the file
 * name and whether the program's own folder is a second candidate. Nothing is kept between calls,
 * so each search sees the disk as it is then.
 */
#include "mirdo/commandes/emplacements.h"

#include <filesystem>

#include "mirdo/commandes/bibliotheque_mirdo.h"

// The folders of the installed layout relative to the program's (bin/), as
// the build's installation rules place them; given by the build.
#ifndef MIRDO_VERS_BIBLIOTHEQUE
#define MIRDO_VERS_BIBLIOTHEQUE "../lib"
#endif
#ifndef MIRDO_VERS_PILOTES
#define MIRDO_VERS_PILOTES "../lib/mirdo/pilotes"
#endif
#ifndef MIRDO_VERS_EXEMPLES
#define MIRDO_VERS_EXEMPLES "../share/mirdo"
#endif

namespace mirdo::outils {
namespace fs = std::filesystem;
namespace {

std::string Normaliser(const fs::path &chemin)
{
    // Works on the text alone, without resolving links: "/opt/bin/../lib/x.so" becomes
    // "/opt/lib/x.so".
    return chemin.lexically_normal().make_preferred().string();
}

}  // namespace

Recherche ChercherPresDeLOutil(const std::string &repertoireOutil, const std::string &relatif,
                               const std::string &fichier, bool aussiACote)
{
    Recherche r;
    const fs::path outil(repertoireOutil);
    std::vector<fs::path> candidats{outil / relatif / fichier};
    if (aussiACote)
        candidats.push_back(outil / fichier);
    for (const fs::path &candidat : candidats) {
        const std::string chemin = Normaliser(candidat);
        if (!r.essayes.empty() && r.essayes.back() == chemin)
            continue;  // the installed place is the program's own folder
        r.essayes.push_back(chemin);
        std::error_code erreur;
        // The loop goes on after a find so that the list of tries is complete; the test on an
        // empty path keeps the first match. With the error code, a failed lookup counts as no file
        // instead of throwing.
        if (r.chemin.empty() && fs::is_regular_file(chemin, erreur))
            r.chemin = chemin;
    }
    return r;
}

Recherche ChercherBibliotheque()
{
    return ChercherPresDeLOutil(RepertoireOutil(), MIRDO_VERS_BIBLIOTHEQUE,
                                FichierBibliothequeMirdo());
}

Recherche ChercherPiloteSimule()
{
    return ChercherPresDeLOutil(RepertoireOutil(), MIRDO_VERS_PILOTES,
                                FichierPilote("pilote_simule"));
}

Recherche ChercherExemple()
{
    return ChercherPresDeLOutil(RepertoireOutil(), MIRDO_VERS_EXEMPLES, "mirdo.ini", false);
}

std::string ListeEssais(const Recherche &recherche)
{
    std::string liste;
    const size_t n = recherche.essayes.size();
    // The last separator is tested by position: with two entries, i = 1 gives " or " at once. An
    // empty list gives an empty text.
    for (size_t i = 0; i < n; ++i)
        liste += (i == 0 ? "" : i + 1 == n ? " or " : ", ") + recherche.essayes[i];
    return liste;
}

}  // namespace mirdo::outils
