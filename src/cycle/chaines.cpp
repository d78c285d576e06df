// The init chain and the shutdown chain: the composition root, which wires
// the configuration, the drivers and the trace together.
#include "cycle/chaines.h"

#include "config/chargeur.h"
#include "cycle/chargement.h"
#include "diag/trace.h"
#include "drivers/pilotes.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "frame/texte.h"
#include "frame/tampon.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"
#include "store/index.h"
#include "store/noeud.h"

namespace mirdo {

namespace {

// At exit() the C++ runtime runs the exit handlers (the destructors of the
// drivers' static objects among them) before the modules' destructors, where
// the unload would otherwise run: the shutdown chain would then call drivers
// whose state is gone. Registered once the drivers are loaded, the unload
// runs before their handlers. Once per load: DetacherProcessus runs the chain
// only once anyway.
void InscrireSortie()
{
    if (!cycleVie.sortieInscrite)
        cycleVie.sortieInscrite = plateforme().InscrireSortie(DetacherProcessus);
}

// A step during which a profile read could not be completed (the reader ran
// out of memory and answered the default) answers CR_RESSOURCES, whatever it
// made of the defaults: a configuration half read never becomes a store.
uint16_t Etape(uint16_t (*etape)())
{
    const uint32_t avant = plateforme().LecturesProfilEchouees();
    const uint16_t statut = etape();
    return plateforme().LecturesProfilEchouees() != avant ? CR_RESSOURCES : statut;
}

}  // namespace

uint16_t VerifierConfiguration()
{
    Tampon chemin(TAILLE_CHEMIN);
    if (!chemin)
        return CR_RESSOURCES;
    // Without a Windows directory there is no configuration to look for (a
    // bare "mirdo.ini" would name a file of the current directory).
    if (etat.repertoireWindows[0] == '\0')
        return CR_CONFIG_ABSENTE;
    // Only a regular file is a configuration: a directory of that name
    // answers as a missing file, and a FIFO never holds the chain.
    if (!CopierTexte(chemin.texte(), TAILLE_CHEMIN, etat.repertoireWindows) ||
        !AjouterTexte(chemin.texte(), TAILLE_CHEMIN, NOM_CONFIG) ||
        !plateforme().EstFichierOrdinaire(chemin.texte()))
        return CR_CONFIG_ABSENTE;
    plateforme().LireProfilTexte("DIR", "DirExe", "", etat.repertoireExe, TAILLE_CHEMIN,
                                 chemin.texte());
    return CR_OK;
}

namespace {

// The steps of the init chain, each run once the one before has succeeded.
uint16_t ChaineInit()
{
    uint16_t statut = Etape(VerifierConfiguration);
    if (statut == CR_OK)
        statut = Etape([] { return ChargerConfiguration(); });
    if (statut == CR_OK)
        statut = IndexerCanaux();
    if (statut == CR_OK)
        etat.initEnAttente.store(0);
    if (statut == CR_OK) {
        statut = Etape(ChargerProtocoles);
        InscrireSortie();
    }
    if (statut == CR_OK)
        statut = Etape(DemarrerCanaux);
    if (statut == CR_OK)
        statut = Etape(DemarrerTrace);
    etat.statutInit.store(statut);
    return statut;
}

}  // namespace

uint16_t InitGestionnaire()
{
    etat.initEnAttente.store(1);
    // mirdo.ini is looked at once for the whole chain, and what was kept of
    // it is given back when the chain ends.
    plateforme().OuvrirLectureProfils();
    const uint16_t statut = ChaineInit();
    plateforme().FermerLectureProfils();
    return statut;
}

uint16_t TermGestionnaire()
{
    SignalerArret();
    // Every step runs, whatever the ones before answered.
    uint16_t statuts[5];
    statuts[0] = ArreterTrace();
    statuts[1] = ArreterCanaux();
    // The trees are freed with the busy mark held, and it is never given
    // back: a call still running on another thread (an exchange inside its
    // driver when the process exits) then waits instead of writing into a
    // freed record. When the mark cannot be had, the trees are left as they are.
    const bool tenue = AttendreLibreAuPlus(ATTENTE_ARRET_MS);
    statuts[2] = tenue ? LibererArbreCanaux() : CR_ECHEC;
    statuts[3] = tenue ? LibererArbreSessions() : CR_ECHEC;
    statuts[4] = DechargerPilotes();
    for (uint16_t s : statuts)
        if (s != CR_OK)
            return 1;
    SupprimerTrace();
    return 0;
}

}  // namespace mirdo
