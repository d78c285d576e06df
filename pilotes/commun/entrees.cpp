// The nine entry points of a driver for real readers, shared by pilote_tcp
// and pilote_serie: each driver's identite.h gives its name, its version and
// the base of its statuses; the line itself is the driver's own (ligne.h).
#include <cstring>

#include "canaux.h"
#include "faute.h"
#include "propre_au_pilote.h"
#include "mirdo_pilote.h"

using pilote_reel::Faute;

namespace {

uint16_t Statut(Faute faute)
{
    return faute == Faute::Aucune
               ? 0
               : static_cast<uint16_t>(pilote_reel::BASE_STATUTS + static_cast<uint16_t>(faute));
}

}  // namespace

extern "C" {

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProInit(uint32_t, const char *, uint32_t)
{
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProTermin(void)
{
    pilote_reel::ToutDeconnecter();
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProGetStatus(void)
{
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProIdentify(uint8_t *identification)
{
    if (identification != nullptr) {
        std::memset(identification, 0, MIRDO_TAILLE_IDENTIFICATION);
        std::memcpy(identification, pilote_reel::NOM_PILOTE, sizeof pilote_reel::NOM_PILOTE);
        std::memcpy(identification + MIRDO_POSITION_VERSION, pilote_reel::VERSION_PILOTE, 4);
    }
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProExchange(uint32_t typeCanal, uint32_t numIndex,
                                                uint32_t numPAD, uint32_t parametre, void *message,
                                                uint32_t lgMessage, void *reponse,
                                                uint32_t *lgReponse)
{
    return Statut(pilote_reel::Echanger(typeCanal, numIndex, numPAD, parametre, message, lgMessage,
                                        reponse, lgReponse));
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProSetExclusivity(uint32_t, uint32_t, uint32_t)
{
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProReleaseExclusivity(uint32_t, uint32_t, uint32_t)
{
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProConnect(uint32_t typeCanal, uint32_t numIndex,
                                               const char *caracteristiques)
{
    return Statut(pilote_reel::Connecter(typeCanal, numIndex, caracteristiques));
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProDisconnect(uint32_t typeCanal, uint32_t numIndex)
{
    pilote_reel::Deconnecter(typeCanal, numIndex);
    return 0;
}

}  // extern "C"

// The definitions must keep the exact types the library calls through.
MIRDO_VERIFIER_POINTS()
