// Echange and EchangerMessage: a message to the session's reader through its
// protocol driver, with the busy mark released while the driver works.
#include "cycle/journal_appels.h"
#include "drivers/faute_pilote.h"
#include "drivers/pilotes.h"
#include "frame/etat.h"
#include "cycle/section.h"
#include "frame/tampon.h"
#include "frame/texte.h"
#include "mirdo.h"
#include "platform/platform.h"
#include "services/services.h"
#include "store/accesseurs.h"
#include "store/enregistrements.h"
#include "store/noeud.h"
#include "store/operations.h"

namespace mirdo {

namespace {

enum EtatEchange : uint16_t { ECHANGE_REUSSI = 0, ECHANGE_ECHOUE = 1, ECHANGE_EN_COURS = 2 };

// The caller's two sizes, as the checks read them.
struct TaillesEchange {
    uint32_t message = 0;
    uint32_t reponse = 0;
};

uint16_t VerifierZones(void *message, const uint32_t *lgMessage, void *reponse,
                       const uint32_t *lgReponse, TaillesEchange &tailles)
{
    if (lgMessage == nullptr || lgReponse == nullptr || message == nullptr || reponse == nullptr)
        return CR_PARAMETRE_INVALIDE;
    tailles.message = LireUneFois(lgMessage);
    tailles.reponse = LireUneFois(lgReponse);
    // The message area is tested for writing too, although it is only handed
    // on; one of length 0 is not tested. Either fault answers the same status,
    // so both areas go to the probe together.
    const ZoneMemoire zones[] = {{message, tailles.message}, {reponse, tailles.reponse}};
    return plateforme().ZonesNonInscriptibles(zones, 2) ? CR_PARAMETRE_INVALIDE : CR_OK;
}

// The session must hold an exclusivity that covers its reader's LAD, PAD or
// channel. Leaves the reader name in `nomLecteur`.
uint16_t VerifierExclusivite(uint16_t numSession, char *nomLecteur)
{
    if (ChercherSession(numSession) != CR_OK)
        return CR_SESSION_INCONNUE;
    uint16_t ex = 0;
    LireNumExclusiviteSession(&ex);
    if (ex == 0)
        return CR_EXCLUSIVITE_INVALIDE;
    LireNomLecteurSession(nomLecteur);
    if (ChercherLecteur(nomLecteur) != CR_OK)
        return CR_ECHEC;
    uint16_t lad = 0, pad = 0, canal = 0;
    LireNumExclusiviteLAD(&lad);
    LireNumExclusivitePAD(&pad);
    LireNumExclusiviteCanal(&canal);
    return lad == ex || pad == ex || canal == ex ? CR_OK : CR_CONFLIT_EXCLUSIVITE;
}

}  // namespace

uint16_t EchangerMessage(const char *nomLecteur, void *message, uint32_t lgMessage, void *reponse,
                         uint32_t *lgReponse, uint16_t parametre)
{
    Tampon index(EnrCanal::TAILLE_INDEX_CANAL);
    if (!index)
        return CR_RESSOURCES;
    if (ChercherLecteur(nomLecteur) != CR_OK)
        return CR_ECHEC;
    EcrireEtatEchangeLAD(ECHANGE_EN_COURS);
    uint16_t protocole = 0;
    LireProtocoleCanal(&protocole);
    if (!PiloteInitialise(protocole)) {
        EcrireEtatEchangeLAD(ECHANGE_ECHOUE);
        return CR_PILOTE_NON_INITIALISE;
    }
    uint8_t type = 0, numIndex = 0, numPAD = 0;
    LireTypeCanal(&type);
    LireIndexCanal(index.texte());
    numIndex = static_cast<uint8_t>(ConvertirDecimal(index.texte()));
    LireNumPAD(&numPAD);
    ProExchange_t echanger = etat.TableProtocoles[protocole].ProExchange;
    JeuCurseurs jeu;
    SauverCurseurs(jeu);
    uint16_t r =
        echanger(type, numIndex, numPAD, parametre, message, lgMessage, reponse, lgReponse);
    RestaurerCurseurs(jeu);
    if (r != CR_OK)
        NoterFautePilote(etat.TableProtocoles[protocole], "ProExchange", type, numIndex, r);
    EcrireEtatEchangeLAD(r == CR_OK ? ECHANGE_REUSSI : ECHANGE_ECHOUE);
    return r;
}

}  // namespace mirdo

using namespace mirdo;

// The driver gets the library's copy of the response size, the one the area
// was checked against; what it leaves there is written back to the caller's
// size when it differs, as the driver would have written it. A caller that
// changed its size meanwhile sees what the call made of the size it had.
extern "C" uint16_t MIRDO_APPEL Echange(uint32_t numSession, uint32_t parametre, void *message,
                                        uint32_t *lgMessage, void *reponse, uint32_t *lgReponse)
{
    MIRDO_JOURNALISER(Echange, numSession, parametre, message, lgMessage, reponse, lgReponse);
    TaillesEchange tailles;
    VerificationHorsMarque zones(
        [&] { return VerifierZones(message, lgMessage, reponse, lgReponse, tailles); });
    SectionGardee section;
    if (section.StatutInit() != CR_OK)
        return section.StatutInit();
    uint16_t statut = zones.Statut();
    if (statut != CR_OK)
        return statut;
    char nomLecteur[EnrSession::TAILLE_NOM_LECTEUR];
    statut = VerifierExclusivite(static_cast<uint16_t>(numSession), nomLecteur);
    if (statut != CR_OK)
        return statut;
    statut = EchangerMessage(nomLecteur, message, tailles.message, reponse, &tailles.reponse,
                             static_cast<uint16_t>(parametre));
    if (LireUneFois(lgReponse) != tailles.reponse)
        *lgReponse = tailles.reponse;
    return statut;
}
