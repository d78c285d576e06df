// The examination of a configuration file: the core pointed at the file for
// the time of one load, then what the load built, what start-up and the
// driver loading would meet, and the warnings, each told to the report.
#include "cycle/examen.h"

#include <cerrno>
#include <cstring>

#include "config/avertissements.h"
#include "config/chargeur.h"
#include "cycle/chaines.h"
#include "drivers/pilotes.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "frame/texte.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"
#include "store/enregistrements.h"
#include "store/index.h"
#include "store/noeud.h"

namespace mirdo {

namespace {

// For the time of one examination: the state record's paths name the
// examined file and its directory, and the file is looked at once for all
// the reads, as in the init chain; the previous paths come back, the tree is
// freed and what the reads kept of the file is given back, when it ends.
class Pointage {
public:
    explicit Pointage(const char *chemin)
    {
        std::memcpy(config_, etat.cheminConfig, sizeof config_);
        std::memcpy(windows_, etat.repertoireWindows, sizeof windows_);
        pret_ = CopierTexte(etat.cheminConfig, TAILLE_CHEMIN, chemin) &&
                CopierTexte(etat.repertoireWindows, TAILLE_CHEMIN, chemin);
        // The directory is the path up to its last separator, kept.
        char *fin = nullptr;
        for (char *c = etat.repertoireWindows; *c != '\0'; ++c)
            if (*c == '/' || *c == plateforme().Separateur())
                fin = c + 1;
        if (fin != nullptr)
            *fin = '\0';
        else
            etat.repertoireWindows[0] = '\0';
        plateforme().OuvrirLectureProfils();
    }
    ~Pointage()
    {
        AttendreLibre();
        LibererArbreCanaux();
        SortirAPI();
        plateforme().FermerLectureProfils();
        std::memcpy(etat.cheminConfig, config_, sizeof config_);
        std::memcpy(etat.repertoireWindows, windows_, sizeof windows_);
    }
    Pointage(const Pointage &) = delete;
    Pointage &operator=(const Pointage &) = delete;
    bool Pret() const { return pret_; }

private:
    char config_[TAILLE_CHEMIN];
    char windows_[TAILLE_CHEMIN];
    bool pret_ = false;
};

// Why the library would not read the file; null when it would.
const char *RaisonIllisible(const char *chemin)
{
    if (std::strlen(chemin) >= TAILLE_CHEMIN)
        return "its path is longer than the library's 259 characters";
    // As the init chain looks at it, never with fopen: a FIFO would hold the
    // tool there for ever, and a directory opens yet is no configuration.
    // The look leaves errno set when the path does not open (absent, not
    // allowed), and untouched for a file of another kind.
    errno = 0;
    if (plateforme().EstFichierOrdinaire(chemin))
        return nullptr;
    return errno != 0 ? std::strerror(errno) : "it is not a regular file that can be read";
}

// The records of the tree in preorder, as the core holds them.
void Decrire(const Noeud *noeud, RapportExamen &rapport)
{
    for (; noeud != nullptr; noeud = noeud->suivant) {
        rapport.Enregistrement(noeud->genre, noeud->enregistrement,
                               TailleEnregistrement(noeud->genre));
        Decrire(noeud->premierFils, rapport);
    }
}

}  // namespace

uint16_t ExaminerConfiguration(const char *chemin, RapportExamen &rapport)
{
    if (const char *raison = RaisonIllisible(chemin)) {
        rapport.Illisible(raison);
        rapport.Chargement(CR_CONFIG_ABSENTE);
        return CR_CONFIG_ABSENTE;
    }
    // A tree already there is someone else's, and the loader would not read.
    if (etat.racineCanaux != nullptr) {
        rapport.Chargement(CR_ECHEC);
        return CR_ECHEC;
    }
    Pointage pointage(chemin);
    // The loader writes its records with the mark held, as the accessors
    // require of anything but the init chain itself.
    AttendreLibre();
    const uint16_t statut = pointage.Pret() ? ChargerConfiguration(&rapport) : CR_CONFIG_ABSENTE;
    rapport.Chargement(statut);
    // The name index, as the init chain builds it: the warnings' search of
    // each LAD name then costs a lookup, not a walk. Without its memory the
    // search walks, and answers the same.
    if (statut == CR_OK)
        IndexerCanaux();
    Decrire(etat.racineCanaux, rapport);
    SortirAPI();
    ExaminerCanaux(rapport);
    ExaminerPilotes(rapport);
    SignalerAvertissements(rapport, statut == CR_OK);
    return statut;
}

uint32_t CheminConfigurationInstallee(char *tampon, uint32_t taille)
{
    const uint32_t longueur = plateforme().RepertoireWindows(tampon, taille);
    if (longueur == 0 || longueur >= taille)
        return 0;
    const char separateur[2] = {plateforme().Separateur(), '\0'};
    if (tampon[longueur - 1] != separateur[0] && !AjouterTexte(tampon, taille, separateur))
        return 0;
    if (!AjouterTexte(tampon, taille, NOM_CONFIG))
        return 0;
    return static_cast<uint32_t>(std::strlen(tampon));
}

}  // namespace mirdo
