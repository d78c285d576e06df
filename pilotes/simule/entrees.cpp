// The nine entry points of the simulated reader driver.
#include <cstring>

#include "canaux.h"
#include "caracteristiques.h"
#include "lecteur.h"
#include "mirdo_pilote.h"
#include "pilote_simule.h"

using namespace pilote_simule;

namespace {

const char NOM[] = "Simulated reader driver";

}  // namespace

extern "C" {

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProInit(uint32_t, const char *, uint32_t)
{
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProTermin(void)
{
    ToutDeconnecter();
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
        std::memcpy(identification, NOM, sizeof NOM);
        std::memcpy(identification + MIRDO_POSITION_VERSION, SIMULE_VERSION, 4);
    }
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProExchange(uint32_t typeCanal, uint32_t numIndex,
                                                uint32_t numPAD, uint32_t, void *message,
                                                uint32_t lgMessage, void *reponse,
                                                uint32_t *lgReponse)
{
    // Nothing here allocates or throws: the table and its lock are the
    // system's own (canaux.cpp).
    Reglages reglages;
    if (!LireCanal(typeCanal, numIndex, &reglages)) {
        if (lgReponse != nullptr)
            *lgReponse = 0;
        return SIMULE_NON_CONNECTE;
    }
    return Echanger(reglages, numPAD, message, lgMessage, reponse, lgReponse);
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
    Reglages reglages;
    if (!LireCaracteristiques(caracteristiques, &reglages))
        return SIMULE_CARACTERISTIQUES;
    return Connecter(typeCanal, numIndex, reglages) ? 0 : SIMULE_RESSOURCES;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProDisconnect(uint32_t typeCanal, uint32_t numIndex)
{
    Deconnecter(typeCanal, numIndex);
    return 0;
}

}  // extern "C"

// The definitions must keep the exact types the library calls through.
MIRDO_VERIFIER_POINTS()
