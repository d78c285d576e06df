// The nine entry points of the simulated reader driver.
#include <algorithm>
#include <cstring>

#include "canaux.h"
#include "caracteristiques.h"
#include "lecteur.h"
#include "raisons.h"
#include "mirdo_pilote.h"
#include "pilote_simule.h"

using namespace pilote_simule;

namespace {

const char NOM[] = "Simulated reader driver";
// As canaux.cpp holds them.
constexpr int NB_CANAUX_MAX = 256;

struct NomStatut {
    uint32_t valeur;
    const char *nom;
};

const NomStatut NOMS_STATUTS[] = {
    {SIMULE_REFUS, "SIMULE_REFUS"},
    {SIMULE_REPONSE_TROP_GRANDE, "SIMULE_REPONSE_TROP_GRANDE"},
    {SIMULE_CARACTERISTIQUES, "SIMULE_CARACTERISTIQUES"},
    {SIMULE_NON_CONNECTE, "SIMULE_NON_CONNECTE"},
    {SIMULE_RESSOURCES, "SIMULE_RESSOURCES"},
};

// A text into the caller's area of `taille` bytes, cut and terminated.
void Copier(char *zone, uint32_t taille, const char *texte)
{
    if (zone == nullptr || taille == 0)
        return;
    const size_t n = std::min<size_t>(std::strlen(texte), taille - 1);
    std::memcpy(zone, texte, n);
    zone[n] = '\0';
}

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
    // Nothing here allocates or throws: the tables and their locks are the
    // system's own (canaux.cpp, raisons.cpp).
    Reglages reglages;
    if (!LireCanal(typeCanal, numIndex, &reglages)) {
        if (lgReponse != nullptr)
            *lgReponse = 0;
        NoterRaison(typeCanal, numIndex,
                    "the channel is not connected (no ProConnect, or "
                    "ProDisconnect since)");
        return SIMULE_NON_CONNECTE;
    }
    const uint32_t zone = lgReponse != nullptr && reponse != nullptr ? *lgReponse : 0;
    const uint16_t statut = Echanger(reglages, numPAD, message, lgMessage, reponse, lgReponse);
    if (statut == SIMULE_REFUS)
        NoterRaison(typeCanal, numIndex,
                    "the message starts with 0x%02X, the refused command (REF=)",
                    reglages.commandeRefusee);
    else if (statut == SIMULE_REPONSE_TROP_GRANDE)
        NoterRaison(typeCanal, numIndex, "the answer is %lu bytes, the response area %lu",
                    static_cast<unsigned long>(*lgReponse), static_cast<unsigned long>(zone));
    return statut;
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
    char raison[MIRDO_TAILLE_RAISON];
    if (ExpliquerCaracteristiques(caracteristiques, raison, sizeof raison)) {
        NoterRaison(typeCanal, numIndex, "characteristics %s", raison);
        return SIMULE_CARACTERISTIQUES;
    }
    LireCaracteristiques(caracteristiques, &reglages);
    if (Connecter(typeCanal, numIndex, reglages))
        return 0;
    NoterRaison(typeCanal, numIndex, "the driver's table of %d channels is full", NB_CANAUX_MAX);
    return SIMULE_RESSOURCES;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProDisconnect(uint32_t typeCanal, uint32_t numIndex)
{
    Deconnecter(typeCanal, numIndex);
    return 0;
}

// --- the optional entry points: why ---

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProCheckCharacteristics(const char *caracteristiques,
                                                                  char *raison,
                                                                  uint32_t tailleRaison)
{
    char texte[MIRDO_TAILLE_RAISON];
    if (!ExpliquerCaracteristiques(caracteristiques, texte, sizeof texte))
        return 0;
    Copier(raison, tailleRaison, texte);
    return SIMULE_CARACTERISTIQUES;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProStatusName(uint32_t statut, char *nom,
                                                        uint32_t tailleNom)
{
    for (const NomStatut &n : NOMS_STATUTS)
        if (n.valeur == (statut & 0xFFFF)) {
            Copier(nom, tailleNom, n.nom);
            return 0;
        }
    return 1;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProLastError(uint32_t typeCanal, uint32_t numIndex,
                                                       char *raison, uint32_t tailleRaison)
{
    return raison != nullptr && tailleRaison > 0 &&
                   LireRaison(typeCanal, numIndex, raison, tailleRaison)
               ? 0
               : 1;
}

}  // extern "C"

// The definitions must keep the exact types the library calls through.
MIRDO_VERIFIER_POINTS()
MIRDO_VERIFIER_POINTS_FACULTATIFS()
