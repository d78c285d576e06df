// The driver calls of the client services, on the channel under CurCanal,
// with the busy mark held. The checks come in a fixed order; the first that
// fails gives the result. Nothing in the store is changed here.
#include "drivers/faute_pilote.h"
#include "drivers/pilotes.h"
#include "frame/etat.h"
#include "mirdo_statuts.h"
#include "store/accesseurs.h"
#include "store/enregistrements.h"

namespace mirdo {

namespace {

// The protocol entry of the current channel, or the status that refuses it.
uint16_t PiloteDuCanal(EntreeProtocole *&entree)
{
    uint16_t protocole = 0;
    if (LireProtocoleCanal(&protocole) != CR_OK || protocole >= NB_ENTREES_PROTOCOLES)
        return CR_PROTOCOLE_INVALIDE;
    entree = &etat.TableProtocoles[protocole];
    if (entree->hBibliotheque == nullptr)
        return CR_PILOTE_NON_CHARGE;
    if (!PiloteInitialise(protocole))
        return CR_PILOTE_NON_INITIALISE;
    return CR_OK;
}

// A driver's answer, passed on; a failure is noted for the journal.
uint16_t Note(const EntreeProtocole &entree, const char *point, uint8_t typeCanal, uint8_t numIndex,
              uint16_t statut)
{
    if (statut != CR_OK)
        NoterFautePilote(entree, point, typeCanal, numIndex, statut);
    return statut;
}

}  // namespace

uint16_t ConnecterCanal(uint8_t typeCanal, uint8_t numIndex)
{
    char caracteristiques[EnrCanal::TAILLE_CARACTERISTIQUES];
    if (LireCaracteristiquesCanal(reinterpret_cast<uint8_t *>(caracteristiques),
                                  EnrCanal::TAILLE_CARACTERISTIQUES) != CR_OK)
        return CR_CARACTERISTIQUES;
    EntreeProtocole *entree = nullptr;
    uint16_t statut = PiloteDuCanal(entree);
    if (statut != CR_OK)
        return statut;
    statut = entree->ProConnect(typeCanal, numIndex, caracteristiques);
    if (statut == CR_OK)
        return CR_OK;
    // The client gets 0x800C; the driver's own answer stays for the journal.
    NoterFautePilote(*entree, "ProConnect", typeCanal, numIndex, statut);
    return CR_CONNEXION_REFUSEE;
}

uint16_t DeconnecterCanal(uint8_t typeCanal, uint8_t numIndex)
{
    EntreeProtocole *entree = nullptr;
    uint16_t statut = PiloteDuCanal(entree);
    if (statut != CR_OK)
        return statut;
    uint16_t nbSessions = 0;
    LireNbSessionsCanal(&nbSessions);
    if (nbSessions != 0)
        return CR_OK;
    return Note(*entree, "ProDisconnect", typeCanal, numIndex,
                entree->ProDisconnect(typeCanal, numIndex));
}

uint16_t PoserExclusivite(uint8_t typeCanal, uint8_t numIndex, uint8_t numPAD)
{
    EntreeProtocole *entree = nullptr;
    uint16_t statut = PiloteDuCanal(entree);
    if (statut != CR_OK)
        return statut;
    return Note(*entree, "ProSetExclusivity", typeCanal, numIndex,
                entree->ProSetExclusivity(typeCanal, numIndex, numPAD));
}

uint16_t LibererExclusivite(uint8_t typeCanal, uint8_t numIndex, uint8_t numPAD)
{
    EntreeProtocole *entree = nullptr;
    uint16_t statut = PiloteDuCanal(entree);
    if (statut != CR_OK)
        return statut;
    return Note(*entree, "ProReleaseExclusivity", typeCanal, numIndex,
                entree->ProReleaseExclusivity(typeCanal, numIndex, numPAD));
}

}  // namespace mirdo
