// What the product's load and unload notifications do: record where the
// configuration is at load, run the shutdown chain at unload.
#include "cycle/chargement.h"

#include "cycle/chaines.h"
#include "diag/journal.h"
#include "diag/trace.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "frame/texte.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"
#include "store/annexes.h"

namespace mirdo {

CycleVie cycleVie;

namespace {

// Records the Windows directory, ending with the separator, and the path of
// mirdo.ini. A directory that cannot be obtained, or that leaves no room for
// its separator and the file name, leaves both empty.
bool EnregistrerRepertoires()
{
    char *rep = etat.repertoireWindows;
    uint32_t longueur = plateforme().RepertoireWindows(rep, TAILLE_CHEMIN);
    const char separateur[2] = {plateforme().Separateur(), '\0'};
    bool bon = longueur > 0 && longueur < TAILLE_CHEMIN;
    if (bon && rep[longueur - 1] != separateur[0])
        bon = AjouterTexte(rep, TAILLE_CHEMIN, separateur);
    bon = bon && CopierTexte(etat.cheminConfig, TAILLE_CHEMIN, rep) &&
          AjouterTexte(etat.cheminConfig, TAILLE_CHEMIN, NOM_CONFIG);
    if (!bon) {
        rep[0] = '\0';
        etat.cheminConfig[0] = '\0';
    }
    return bon;
}

}  // namespace

bool AttacherProcessus()
{
    // As the directory, the journal is chosen by the environment at load.
    OuvrirJournal();
    if (EnregistrerRepertoires())
        return true;
    // A build that cannot refuse the load answers this to every call.
    etat.statutInit.store(CR_CONFIG_ABSENTE);
    return false;
}

void DetacherProcessus()
{
    // The handler run at process exit and the module's own unload both come
    // here; the first one runs the chain.
    if (cycleVie.dechargementFait.exchange(true))
        return;
    TermGestionnaire();
    FermerJournal();
}

void ReinitialiserGestionnaire()
{
    ReinitialiserEtat();
    chaineEnCours.store(false);
    ReinitialiserAnnexes();
    ReinitialiserTrace();
    cycleVie.dechargementFait.store(false);
    cycleVie.sortieInscrite = false;
}

}  // namespace mirdo
