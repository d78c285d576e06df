// The nine entry points of a driver for real readers, shared by pilote_tcp
// and pilote_serie: each driver's identite.h gives its name, its version and
// the base of its statuses; the line itself is the driver's own (ligne.h).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "canaux.h"
#include "faute.h"
#include "propre_au_pilote.h"
#include "mirdo_pilote.h"

using pilote_reel::Faute;

namespace {

// The 16-bit status for a fault: Delai, number 7, gives BASE_STATUTS + 7. Success needs its own
// case, or it would answer the base instead of 0.
uint16_t Statut(Faute faute)
{
    return faute == Faute::Aucune
               ? 0
               : static_cast<uint16_t>(pilote_reel::BASE_STATUTS + static_cast<uint16_t>(faute));
}

// The statuses' names after the driver's prefix, by fault number (faute.h),
// as the driver's header names them.
const char *const NOMS[] = {"",
                            "CARACTERISTIQUES",
                            "NON_CONNECTE",
                            "REPONSE_TROP_GRANDE",
                            "MESSAGE_TROP_LONG",
                            "OUVERTURE",
                            "COUPURE",
                            "DELAI",
                            "MEMOIRE"};
// The array is indexed by fault number, so its order must follow the enum. The check takes Memoire
// as the last fault: one added after it needs a name above and its own place in this check.
static_assert(sizeof NOMS / sizeof NOMS[0] == static_cast<size_t>(Faute::Memoire) + 1,
              "one name per fault");

// A text into the caller's area of `taille` bytes, cut and terminated.
void Copier(char *zone, uint32_t taille, const char *texte)
{
    // With no bytes at all there is no room even for the terminator.
    if (zone == nullptr || taille == 0)
        return;
    // `taille` is at least 1 here, so the subtraction cannot wrap. "DELAI" into 4 bytes gives
    // "DEL" and the zero.
    const size_t n = std::min<size_t>(std::strlen(texte), taille - 1);
    std::memcpy(zone, texte, n);
    zone[n] = '\0';
}

}  // namespace

extern "C" {

// Nothing to prepare: the table of channels is static, and lines belong to the channels connected
// later.
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProInit(uint32_t, const char *, uint32_t)
{
    return 0;
}

// Drops all the channels at once, whether or not the client disconnected them, and always answers
// 0.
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
    // The area must hold MIRDO_TAILLE_IDENTIFICATION bytes. It is zeroed first so that no old
    // bytes remain around the name and the version. The name is copied by sizeof, so NOM_PILOTE
    // must stay an array: a pointer would copy only its own size.
    if (identification != nullptr) {
        std::memset(identification, 0, MIRDO_TAILLE_IDENTIFICATION);
        std::memcpy(identification, pilote_reel::NOM_PILOTE, sizeof pilote_reel::NOM_PILOTE);
        std::memcpy(identification + MIRDO_POSITION_VERSION, pilote_reel::VERSION_PILOTE, 4);
    }
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProExchange(uint32_t typeCanal, uint32_t numIndex,
                                                      uint32_t numPAD, uint32_t parametre,
                                                      void *message, uint32_t lgMessage,
                                                      void *reponse, uint32_t *lgReponse)
{
    return Statut(pilote_reel::Echanger(typeCanal, numIndex, numPAD, parametre, message, lgMessage,
                                        reponse, lgReponse));
}

// Accepted without effect, as is the release below; the arguments are ignored.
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

// --- the optional entry points: why ---

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProCheckCharacteristics(const char *caracteristiques,
                                                                  char *raison,
                                                                  uint32_t tailleRaison)
{
    // The reason lives on the stack for this call only. When the text is accepted, the caller's
    // area is left untouched.
    pilote_reel::Explication e;
    if (pilote_reel::Juger(caracteristiques, &e))
        return 0;
    Copier(raison, tailleRaison, e.texte);
    return Statut(Faute::Caracteristiques);
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProStatusName(uint32_t statut, char *nom,
                                                        uint32_t tailleNom)
{
    // Only the low 16 bits count. Below the base this unsigned subtraction wraps, which is
    // harmless because the next test refuses such statuses, and the base itself, before the name
    // is looked up. Base + 7 finds "DELAI"; base + 9 is past the nine entries and answers 1.
    const uint32_t numero = (statut & 0xFFFF) - pilote_reel::BASE_STATUTS;
    if ((statut & 0xFFFF) <= pilote_reel::BASE_STATUTS || numero >= sizeof NOMS / sizeof NOMS[0])
        return 1;
    // Cut twice if need be: to this buffer by snprintf, then to the caller's area by Copier.
    char texte[MIRDO_TAILLE_NOM_STATUT];
    std::snprintf(texte, sizeof texte, "%s%s", pilote_reel::PREFIXE_STATUTS, NOMS[numero]);
    Copier(nom, tailleNom, texte);
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProLastError(uint32_t typeCanal, uint32_t numIndex,
                                                       char *raison, uint32_t tailleRaison)
{
    // Here 1 means only that there is no reason to give; it is not a status built on the base.
    return raison != nullptr && pilote_reel::LireRaison(typeCanal, numIndex, raison, tailleRaison)
               ? 0
               : 1;
}

}  // extern "C"

// The definitions must keep the exact types the library calls through.
MIRDO_VERIFIER_POINTS()
MIRDO_VERIFIER_POINTS_FACULTATIFS()
