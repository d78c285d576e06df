// DebutExclusivite and FinExclusivite: reserving a LAD, a PAD or a whole
// channel for one or more sessions, and ending the reservation.
//
// Map: conflict checks of one entry, reporting the holder, marking one
// entry, the sessions side and channels side of the end, then the two calls.
#include <cstring>

#include "cycle/journal_appels.h"
#include "drivers/pilotes.h"
#include "frame/etat.h"
#include "cycle/section.h"
#include "frame/tampon.h"
#include "mirdo.h"
#include "services/services.h"
#include "store/accesseurs.h"
#include "store/enregistrements.h"
#include "store/noeud.h"
#include "store/operations.h"

namespace mirdo {

namespace {

enum TypeExclusivite : uint16_t { EXCLUSIVITE_CANAL = 1, EXCLUSIVITE_PAD = 2, EXCLUSIVITE_LAD = 3 };

struct Demande {
    const ListeExclusivite *liste;
    char *nomApplication;  // 17 bytes or null
    char *nomLecteur;      // 9 bytes or null
};

// Places the cursors on session s, its application and its reader.
uint16_t PlacerSurSession(uint16_t s)
{
    if (ChercherSession(s) != CR_OK)
        return CR_SESSION_INCONNUE;
    char nomLecteur[EnrSession::TAILLE_NOM_LECTEUR];
    LireNomLecteurSession(nomLecteur);
    return ChercherLecteur(nomLecteur) == CR_OK ? CR_OK : CR_LECTEUR_INCONNU;
}

// The number of a reservation in force that overlaps the request: the item
// itself, an item containing it, or an item inside it. 0 when none.
uint16_t ReservationEnConflit(uint16_t type)
{
    uint16_t e = ExclusiviteEnVigueur();
    if (e == 0 && type == EXCLUSIVITE_CANAL)
        ChercherPADExclusif(&e);
    else if (e == 0 && type == EXCLUSIVITE_PAD)
        ChercherLADExclusif(&e);
    return e;
}

void SignalerDetenteur(uint16_t e, const Demande &d)
{
    if (ChercherExclusivite(e) != CR_OK)
        return;
    if (d.nomApplication != nullptr)
        LireNomApplication(d.nomApplication);
    if (ChercherSessionExclusivite(e) == CR_OK && d.nomLecteur != nullptr)
        LireNomLecteurSession(d.nomLecteur);
}

uint16_t VerifierEntree(uint16_t s, uint16_t t, const Demande &d)
{
    uint16_t statut = PlacerSurSession(s);
    if (statut != CR_OK)
        return statut;
    uint16_t e = 0;
    LireNumExclusiviteApplication(&e);
    statut = CR_EXCLUSIVITE_INVALIDE;
    if (e == 0) {
        e = ReservationEnConflit(t);
        statut = CR_CONFLIT_EXCLUSIVITE;
    }
    if (e == 0)
        return CR_OK;
    SignalerDetenteur(e, d);
    return statut;
}

uint16_t VerifierListe(const Demande &d)
{
    uint16_t s = 0, t = 0;
    for (uint16_t n = 1; LireEntreeListe(*d.liste, n, &s, &t) == CR_OK; ++n) {
        uint16_t statut = VerifierEntree(s, t, d);
        if (statut != CR_OK)
            return statut;
    }
    return CR_OK;
}

// The driver receives the reader's PAD, or the channel type for a PAD
// numbered 0 (a PAD numbered 0 stands for the channel itself).
uint8_t PADPourPilote(uint8_t numPAD, uint8_t typeCanal)
{
    return numPAD != 0 ? numPAD : typeCanal;
}

uint16_t MarquerEntree(uint16_t s, uint16_t t, uint16_t x, const Demande &d)
{
    PlacerSurSession(s);
    EcrireNumExclusiviteSession(x);
    EcrireNumExclusiviteApplication(x);
    if (t == EXCLUSIVITE_CANAL)
        EcrireNumExclusiviteCanal(x);
    else if (t == EXCLUSIVITE_PAD)
        EcrireNumExclusivitePAD(x);
    else
        EcrireNumExclusiviteLAD(x);
    uint8_t type = 0, numIndex = 0, numPAD = 0;
    LireTypeCanal(&type);
    LireNumIndexCanal(&numIndex);
    LireNumPAD(&numPAD);
    uint16_t r = PoserExclusivite(type, numIndex, PADPourPilote(numPAD, type));
    if (r == CR_CONFLIT_EXCLUSIVITE && d.nomLecteur != nullptr)
        LireNomLecteurSession(d.nomLecteur);
    return r;
}

uint16_t MarquerListe(uint16_t x, const Demande &d)
{
    uint16_t s = 0, t = 0;
    for (uint16_t n = 1; LireEntreeListe(*d.liste, n, &s, &t) == CR_OK; ++n) {
        uint16_t r = MarquerEntree(s, t, x, d);
        if (r != CR_OK)
            return r;
    }
    return CR_OK;
}

uint16_t Debuter(const char *texte, const Demande &demande, ListeExclusivite &liste,
                 uint16_t &numero)
{
    uint16_t statut = ValiderListeExclusivite(texte, liste);
    if (statut != CR_OK)
        return statut;
    if (liste.nombre == 0)
        return CR_PARAMETRE_INVALIDE;
    if (ChercherSession(liste.sessions[0]) != CR_OK)
        return CR_SESSION_INCONNUE;
    statut = VerifierListe(demande);
    if (statut != CR_OK)
        return statut;
    if (AllouerNumeroExclusivite(&numero) != CR_OK)
        return CR_RESSOURCES;
    return MarquerListe(numero, demande);
}

// Sessions side of the end: clears the number wherever an application or a
// session carries it. False when nobody carried it.
bool EffacerCoteSessions(uint16_t n)
{
    bool trouve = false;
    while (ChercherExclusivite(n) == CR_OK) {
        trouve = true;
        uint16_t num = 0;
        if (LireNumExclusiviteApplication(&num) == CR_OK && num == n)
            EcrireNumExclusiviteApplication(0);
        if (LireNumExclusiviteSession(&num) == CR_OK && num == n)
            EcrireNumExclusiviteSession(0);
    }
    return trouve;
}

// Clears the mark of the channel, PAD or LAD just found and tells its
// driver. A whole channel is released with its type in the PAD position: the
// value its set call passes for a PAD numbered 0, never one taken from a
// cursor left by an earlier walk.
uint16_t LibererNoeudTrouve()
{
    const uint16_t genre = etat.CurDernierCanaux->genre;
    uint8_t type = 0, numIndex = 0, numPAD = 0;
    LireTypeCanal(&type);
    LireNumIndexCanal(&numIndex);
    if (genre == GENRE_CANAL) {
        EcrireNumExclusiviteCanal(0);
    } else {
        if (genre == GENRE_PAD)
            EcrireNumExclusivitePAD(0);
        else
            EcrireNumExclusiviteLAD(0);
        LireNumPAD(&numPAD);
    }
    return LibererExclusivite(type, numIndex, PADPourPilote(numPAD, type));
}

uint16_t Finir(uint16_t n)
{
    if (n == 0 || !EffacerCoteSessions(n))
        return CR_SESSION_INCONNUE;
    bool trouve = false;
    while (ChercherExclusiviteCanaux(n) == CR_OK) {
        trouve = true;
        uint16_t r = LibererNoeudTrouve();
        if (r != CR_OK)
            return r;
    }
    return trouve ? CR_OK : CR_ECHEC;
}

}  // namespace

uint16_t ExclusiviteEnVigueur()
{
    uint16_t e = 0;
    LireNumExclusiviteLAD(&e);
    if (e == 0)
        LireNumExclusivitePAD(&e);
    if (e == 0)
        LireNumExclusiviteCanal(&e);
    return e;
}

uint16_t AllouerNumeroExclusivite(uint16_t *numExclusivite)
{
    const uint16_t depart = etat.compteurExclusivites;
    const uint16_t base = BaseNumeros();
    // depart, depart + 1, ..., 255, then 1, 2, ..., depart.
    for (uint32_t tour = 0; tour < 256u + depart; ++tour) {
        const uint16_t p =
            static_cast<uint16_t>(tour + depart <= 255u ? tour + depart : tour + depart - 255u);
        const uint16_t candidat = static_cast<uint16_t>(base + p);
        if (candidat != 0 && ChercherExclusivite(candidat) != CR_OK) {
            etat.compteurExclusivites = p;
            *numExclusivite = candidat;
            return CR_OK;
        }
    }
    return CR_RESSOURCES;
}

}  // namespace mirdo

using namespace mirdo;

extern "C" uint16_t MIRDO_APPEL DebutExclusivite(const char *liste, char *nomApplication,
                                                 char *nomLecteur, uint16_t *numExclusivite)
{
    MIRDO_JOURNALISER(DebutExclusivite, liste, nomApplication, nomLecteur, numExclusivite);
    SectionGardee section;
    if (section.StatutInit() != CR_OK)
        return section.StatutInit();
    if (liste == nullptr || numExclusivite == nullptr)
        return CR_PARAMETRE_INVALIDE;
    Tampon memoire(sizeof(ListeExclusivite));
    if (!memoire)
        return CR_RESSOURCES;
    ListeExclusivite &entrees = *reinterpret_cast<ListeExclusivite *>(memoire.octets());
    const Demande demande{&entrees, nomApplication, nomLecteur};
    uint16_t numero = 0;
    uint16_t statut = Debuter(liste, demande, entrees, numero);
    if (statut == CR_OK) {
        *numExclusivite = numero;
        if (nomApplication != nullptr)
            nomApplication[0] = '\0';
        if (nomLecteur != nullptr)
            nomLecteur[0] = '\0';
    } else if (numero != 0) {
        // A driver refused: undo everything through a guarded call of its own.
        section.Quitter();
        FinExclusivite(numero);
    }
    return statut;
}

extern "C" uint16_t MIRDO_APPEL FinExclusivite(uint32_t numExclusivite)
{
    MIRDO_JOURNALISER(FinExclusivite, numExclusivite);
    SectionGardee section;
    if (section.StatutInit() != CR_OK)
        return section.StatutInit();
    return Finir(static_cast<uint16_t>(numExclusivite));
}
