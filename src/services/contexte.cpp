// EcritContexte and LitContexte: context blocks per session (type 1) and per
// reader (type 2, kept in the LAD, for the holder of the exclusivity in force
// on the reader).
#include <cstring>

#include "cycle/journal_appels.h"
#include "frame/etat.h"
#include "cycle/section.h"
#include "mirdo.h"
#include "platform/platform.h"
#include "services/services.h"
#include "store/accesseurs.h"
#include "store/enregistrements.h"
#include "store/operations.h"

namespace mirdo {

namespace {

enum TypeContexte : uint32_t { CONTEXTE_SESSION = 1, CONTEXTE_LECTEUR = 2 };

// With CurSession on the session: places the cursors on its reader and checks
// that the session holds the exclusivity in force there (the LAD's, else the
// PAD's, else the channel's).
uint16_t AccesContexteLecteur()
{
    char nomLecteur[EnrSession::TAILLE_NOM_LECTEUR];
    uint16_t ex = 0;
    LireNomLecteurSession(nomLecteur);
    LireNumExclusiviteSession(&ex);
    if (ChercherLecteur(nomLecteur) != CR_OK)
        return CR_LECTEUR_INCONNU;
    const uint16_t x = ExclusiviteEnVigueur();
    return ex != 0 && x == ex ? CR_OK : CR_EXCLUSIVITE_INVALIDE;
}

PoigneeBloc NouveauBloc(const void *contexte, uint16_t taille)
{
    Plateforme &p = plateforme();
    PoigneeBloc bloc = p.BlocAllouer(BLOC_MOBILE | BLOC_ZERO, taille);
    if (bloc == 0)
        return 0;
    void *adresse = p.BlocVerrouiller(bloc);
    if (adresse == nullptr) {
        p.BlocLiberer(bloc);
        return 0;
    }
    std::memcpy(adresse, contexte, taille);
    p.BlocDeverrouiller(bloc);
    return bloc;
}

// Puts the new block in place of the stored one, which is freed.
void Remplacer(uint16_t (*lire)(uint32_t *), uint16_t (*ecrire)(const uint32_t *),
               uint16_t (*ecrireTaille)(uint16_t), PoigneeBloc bloc, uint16_t taille)
{
    uint32_t ancien = 0;
    lire(&ancien);
    if (ancien != 0)
        plateforme().BlocLiberer(ancien);
    ecrire(&bloc);
    ecrireTaille(taille);
}

uint16_t Ecrire(uint32_t type, PoigneeBloc bloc, uint16_t taille)
{
    if (type == CONTEXTE_SESSION) {
        Remplacer(LireContexteSession, EcrireContexteSession, EcrireTailleContexteSession, bloc,
                  taille);
        return CR_OK;
    }
    uint16_t statut = type == CONTEXTE_LECTEUR ? AccesContexteLecteur() : CR_PARAMETRE_INVALIDE;
    if (statut != CR_OK) {
        plateforme().BlocLiberer(bloc);
        return statut;
    }
    Remplacer(LireContexteLAD, EcrireContexteLAD, EcrireTailleContexteLAD, bloc, taille);
    return CR_OK;
}

// `place` is the area's size as the checks read it; *taille receives the
// stored context's size.
uint16_t Lire(uint32_t type, void *contexte, uint16_t place, uint16_t *taille)
{
    uint32_t bloc = 0;
    uint16_t stocke = 0;
    if (type == CONTEXTE_SESSION) {
        LireContexteSession(&bloc);
        LireTailleContexteSession(&stocke);
    } else if (type == CONTEXTE_LECTEUR) {
        uint16_t statut = AccesContexteLecteur();
        if (statut != CR_OK)
            return statut;
        LireContexteLAD(&bloc);
        LireTailleContexteLAD(&stocke);
    } else {
        return CR_PARAMETRE_INVALIDE;
    }
    if (bloc == 0)
        return CR_AUCUNE_DONNEE;
    uint16_t statut = CR_TAILLE;
    if (place >= stocke) {
        void *adresse = plateforme().BlocVerrouiller(bloc);
        if (adresse == nullptr)
            return CR_ECHEC;
        std::memcpy(contexte, adresse, stocke);
        plateforme().BlocDeverrouiller(bloc);
        statut = CR_OK;
    }
    *taille = stocke;
    return statut;
}

}  // namespace

}  // namespace mirdo

using namespace mirdo;

// Both calls read the caller's size once, before the busy mark, and use that
// value to the end.
extern "C" uint16_t MIRDO_APPEL EcritContexte(uint32_t typeContexte, uint32_t numSession,
                                              void *contexte, uint16_t *taille)
{
    MIRDO_JOURNALISER(EcritContexte, typeContexte, numSession, contexte, taille);
    uint16_t n = 0;
    VerificationHorsMarque zone([&]() -> uint16_t {
        if (contexte == nullptr || taille == nullptr)
            return CR_PARAMETRE_INVALIDE;
        n = LireUneFois(taille);
        return n == 0 || plateforme().EstNonInscriptible(contexte, n) ? CR_TAILLE : CR_OK;
    });
    SectionGardee section;
    if (section.StatutInit() != CR_OK)
        return section.StatutInit();
    if (zone.Statut() != CR_OK)
        return zone.Statut();
    if (ChercherSession(static_cast<uint16_t>(numSession)) != CR_OK)
        return CR_SESSION_INCONNUE;
    PoigneeBloc bloc = NouveauBloc(contexte, n);
    if (bloc == 0)
        return CR_ECHEC;
    return Ecrire(typeContexte & 0xFFFFu, bloc, n);
}

extern "C" uint16_t MIRDO_APPEL LitContexte(uint32_t typeContexte, uint32_t numSession,
                                            void *contexte, uint16_t *taille)
{
    MIRDO_JOURNALISER(LitContexte, typeContexte, numSession, contexte, taille);
    uint16_t place = 0;
    VerificationHorsMarque zone([&]() -> uint16_t {
        if (contexte == nullptr || taille == nullptr)
            return CR_PARAMETRE_INVALIDE;
        place = LireUneFois(taille);
        return plateforme().EstNonInscriptible(contexte, place) ? CR_TAILLE : CR_OK;
    });
    SectionGardee section;
    if (section.StatutInit() != CR_OK)
        return section.StatutInit();
    if (zone.Statut() != CR_OK)
        return zone.Statut();
    if (ChercherSession(static_cast<uint16_t>(numSession)) != CR_OK)
        return CR_SESSION_INCONNUE;
    return Lire(typeContexte & 0xFFFFu, contexte, place, taille);
}
