// usDump: the store read record by record, at a position the caller keeps.
#include <cstring>

#include "cycle/journal_appels.h"
#include "frame/etat.h"
#include "cycle/section.h"
#include "frame/tampon.h"
#include "mirdo.h"
#include "platform/platform.h"
#include "services/services.h"
#include "store/accesseurs.h"
#include "store/enregistrements.h"
#include "store/noeud.h"
#include "store/operations.h"

namespace mirdo {

namespace {

constexpr size_t TAILLE_ZONE_DUMP = 2000;

// Copies the record of kind `genre` under its level cursor into `zone`.
// Answers the record's size, 0 for a kind outside 1 to 6.
uint16_t CopierEnregistrement(uint16_t genre, uint8_t *zone)
{
    using Lecture = uint16_t (*)(uint8_t *);
    static const Lecture lectures[] = {nullptr,    LireEnrApplication, LireEnrSession, LireEnrCanal,
                                       LireEnrPAD, LireEnrLAD,         LireEnrNom};
    if (genre < 1 || genre > 6 || lectures[genre](zone) != CR_OK)
        return 0;
    return TailleEnregistrement(genre);
}

// What the checks read of the caller's position and area size.
struct Position {
    uint16_t rang;
    uint16_t place;
};

// Writes the next position to *rang and the record's size to *taille.
uint16_t Dumper(uint32_t arbre, Position lue, uint16_t *rang, uint16_t *taille, void *tampon,
                uint8_t *zone)
{
    uint16_t (*nieme)(uint16_t, uint16_t *) = nullptr;
    if (arbre == ARBRE_SESSIONS)
        nieme = NiemeNoeudSessions;
    else if (arbre == ARBRE_CANAUX)
        nieme = NiemeNoeudCanaux;
    else
        return CR_PARAMETRE_INVALIDE;
    uint16_t genre = 0;
    const bool suivantExiste = nieme(static_cast<uint16_t>(lue.rang + 1), &genre) == CR_OK;
    if (nieme(lue.rang, &genre) != CR_OK) {
        *taille = 0;
        return CR_AUCUNE_DONNEE;
    }
    *rang = suivantExiste ? static_cast<uint16_t>(lue.rang + 1) : 0;
    const uint16_t lg = CopierEnregistrement(genre, zone);
    if (lg == 0)
        return CR_ECHEC;
    uint16_t statut = CR_TAILLE;
    if (lg <= lue.place) {
        std::memcpy(tampon, zone, lg);
        statut = CR_OK;
    }
    *taille = lg;
    return statut;
}

}  // namespace

}  // namespace mirdo

using namespace mirdo;

// The position and the area's size are read once, before the busy mark, and
// used to the end.
extern "C" uint16_t MIRDO_APPEL usDump(uint32_t arbre, uint32_t numSession, uint16_t *rang,
                                       uint16_t *taille, void *tampon)
{
    MIRDO_JOURNALISER(usDump, arbre, numSession, rang, taille, tampon);
    // The work area is had before the guard: without it the call does nothing.
    Tampon zone(TAILLE_ZONE_DUMP);
    if (!zone)
        return CR_RESSOURCES;
    Position lue{};
    VerificationHorsMarque zoneAppelant([&]() -> uint16_t {
        if (rang == nullptr || tampon == nullptr)
            return CR_PARAMETRE_INVALIDE;
        lue.rang = LireUneFois(rang);
        if (lue.rang == 0 || taille == nullptr)
            return CR_PARAMETRE_INVALIDE;
        lue.place = LireUneFois(taille);
        return plateforme().EstNonInscriptible(tampon, lue.place) ? CR_TAILLE : CR_OK;
    });
    SectionGardee section;
    if (section.StatutInit() != CR_OK)
        return section.StatutInit();
    if (zoneAppelant.Statut() != CR_OK)
        return zoneAppelant.Statut();
    if (ChercherSession(static_cast<uint16_t>(numSession)) != CR_OK)
        return CR_SESSION_INCONNUE;
    return Dumper(arbre & 0xFFFFu, lue, rang, taille, tampon, zone.octets());
}
