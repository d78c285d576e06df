// OuvrirSession and FermerSession: sessions on readers, numbers, session and
// application nodes, and the first connection / last disconnection of a
// channel.
#include <cstring>

#include "cycle/journal_appels.h"
#include "drivers/pilotes.h"
#include "frame/etat.h"
#include "cycle/section.h"
#include "services/services.h"
#include "mirdo.h"
#include "store/accesseurs.h"
#include "store/annexes.h"
#include "store/enregistrements.h"
#include "store/index_sessions.h"
#include "store/noeud.h"
#include "store/operations.h"
#include "store/recherche.h"

namespace mirdo {

namespace {

constexpr size_t LONGUEUR_APPLICATION_MAX = 16;
constexpr size_t LONGUEUR_LECTEUR_MAX = 8;

// Whether the application already has a session on the LAD named `nomLecteur`
// under any of its names. Alias numbers run without gaps from 0, so the
// names below the LAD are exactly the aliases 0, 1, ...: they are taken in
// list order, each once, rather than searched for by number.
bool DejaOuverte(const char *nomApplication, const char *nomLecteur)
{
    if (ChercherLecteur(nomLecteur) != CR_OK)
        return false;
    for (uint16_t r = NomDuLAD(true); r == CR_OK; r = NomDuLAD(false)) {
        char nom[EnrNom::TAILLE_NOM];
        LireNom(nom);
        // The session search moves only the sessions tree's cursors: CurLAD
        // still names the LAD for the next alias.
        if (ChercherSessionApplication(nomApplication, nom) == CR_OK)
            return true;
    }
    return false;
}

// Lowers the current channel's session count; at 0 disconnects it.
uint16_t RetirerSessionDuCanal()
{
    uint16_t nbSessions = 0;
    if (LireNbSessionsCanal(&nbSessions) != CR_OK)
        return CR_ECHEC;
    nbSessions = static_cast<uint16_t>(nbSessions - 1);
    EcrireNbSessionsCanal(nbSessions);
    if (nbSessions != 0)
        return CR_OK;
    uint8_t type = 0, numIndex = 0;
    if (LireTypeCanal(&type) != CR_OK || LireNumIndexCanal(&numIndex) != CR_OK)
        return CR_ECHEC;
    return DeconnecterCanal(type, numIndex);
}

// Counts a new session on the current channel, connecting it first when it
// has none.
uint16_t AjouterSessionAuCanal()
{
    uint16_t nbSessions = 0;
    if (LireNbSessionsCanal(&nbSessions) != CR_OK)
        return CR_ECHEC;
    if (nbSessions == 0) {
        uint8_t type = 0, numIndex = 0;
        if (LireTypeCanal(&type) != CR_OK || LireNumIndexCanal(&numIndex) != CR_OK)
            return CR_ECHEC;
        uint16_t statut = ConnecterCanal(type, numIndex);
        if (statut != CR_OK)
            return statut;
    }
    EcrireNbSessionsCanal(static_cast<uint16_t>(nbSessions + 1));
    return CR_OK;
}

// A caller's name copied as it is read, from its first character (read
// already), each character once and no further than one past the limit (the
// name may end its readable memory without a terminator). Answers the length
// read: more than `limite` when too long, the copy then holding its first
// `limite` characters.
size_t CopierNom(char *copie, char premier, const char *nom, size_t limite)
{
    copie[0] = premier;
    size_t n = 1;
    for (; n <= limite; ++n) {
        const char c = LireUneFois(nom + n);
        if (c == '\0')
            break;
        if (n < limite)
            copie[n] = c;
    }
    copie[n < limite ? n : limite] = '\0';
    return n;
}

// The names as the checks read them: the call uses these copies to the end,
// whatever the caller writes to its own texts meanwhile.
struct NomsOuverture {
    char application[LONGUEUR_APPLICATION_MAX + 1];
    char lecteur[LONGUEUR_LECTEUR_MAX + 1];
};

uint16_t VerifierArgumentsOuverture(const char *nomApplication, const char *nomLecteur,
                                    const uint16_t *numSession, const uint8_t *numLAD,
                                    NomsOuverture &noms)
{
    if (nomApplication == nullptr || nomLecteur == nullptr || numSession == nullptr ||
        numLAD == nullptr)
        return CR_PARAMETRE_INVALIDE;
    // Both names' first characters before either is measured: an empty name
    // answers before the other is read further.
    const char premiereApplication = LireUneFois(nomApplication);
    const char premierLecteur = LireUneFois(nomLecteur);
    if (premiereApplication == '\0' || premierLecteur == '\0')
        return CR_PARAMETRE_INVALIDE;
    const size_t application =
        CopierNom(noms.application, premiereApplication, nomApplication, LONGUEUR_APPLICATION_MAX);
    const size_t lecteur =
        CopierNom(noms.lecteur, premierLecteur, nomLecteur, LONGUEUR_LECTEUR_MAX);
    if (application > LONGUEUR_APPLICATION_MAX || lecteur > LONGUEUR_LECTEUR_MAX)
        return CR_TAILLE;
    return CR_OK;
}

uint16_t Ouvrir(const char *nomApplication, const char *nomLecteur, uint16_t *numSession,
                uint8_t *numLAD)
{
    if (DejaOuverte(nomApplication, nomLecteur))
        return CR_SESSION_DEJA_OUVERTE;
    if (ChercherLecteur(nomLecteur) != CR_OK)
        return CR_LECTEUR_INCONNU;
    uint16_t horsService = 0;
    if (LireHorsServiceCanal(&horsService) == CR_OK && horsService == 1)
        return CR_CANAL_HORS_SERVICE;
    uint16_t numero = 0;
    if (AllouerNumeroSession(&numero) != CR_OK)
        return CR_RESSOURCES;
    // The number search moved the sessions tree's cursors only.
    uint16_t statut = AjouterSessionAuCanal();
    if (statut != CR_OK)
        return statut;
    statut = CreerSession(nomApplication, nomLecteur, numero);
    if (statut != CR_OK) {
        RetirerSessionDuCanal();
        return statut;
    }
    *numSession = numero;
    ChercherLecteur(nomLecteur);
    LireNumLAD(numLAD);
    return CR_OK;
}

uint16_t Fermer(uint16_t numSession, uint16_t *numExclusivite)
{
    if (ChercherSession(numSession) != CR_OK)
        return CR_SESSION_INCONNUE;
    uint16_t exclusivite = 0;
    LireNumExclusiviteSession(&exclusivite);
    if (exclusivite != 0) {
        *numExclusivite = exclusivite;
        return CR_CONFLIT_EXCLUSIVITE;
    }
    char nomLecteur[EnrSession::TAILLE_NOM_LECTEUR];
    LireNomLecteurSession(nomLecteur);
    const bool canalTrouve = ChercherLecteur(nomLecteur) == CR_OK;
    SupprimerSession(numSession);
    const uint16_t statut = canalTrouve ? RetirerSessionDuCanal() : CR_ECHEC;
    *numExclusivite = 0;
    return statut;
}

}  // namespace

uint16_t AllouerNumeroSession(uint16_t *numSession)
{
    const uint16_t depart = etat.compteurSessions;
    const uint16_t base = BaseNumeros();
    for (uint32_t tour = 0; tour < 255; ++tour) {
        // depart, depart + 1, ..., 255, then 1, 2, ..., depart - 1
        const uint16_t p = static_cast<uint16_t>((depart - 1u + tour) % 255u + 1u);
        const uint16_t candidat = static_cast<uint16_t>(base + p);
        if (ChercherSession(candidat) != CR_OK) {
            etat.compteurSessions = p;
            *numSession = candidat;
            return CR_OK;
        }
    }
    return CR_RESSOURCES;
}

namespace {

// Links the new nodes (an application node only when the name had none) and
// leaves the cursors on them.
void LierSession(Noeud *application, Noeud *session, const char *nomApplication,
                 const char *nomLecteur, uint16_t numSession)
{
    if (application != nullptr) {
        std::strcpy(reinterpret_cast<char *>(application->enregistrement), nomApplication);
        application->suivant = etat.racineSessions;
        etat.racineSessions = application;
        etat.CurApplication = etat.CurDernierSessions = application;
    }
    Ecrire16(session->enregistrement, EnrSession::NUM_SESSION, numSession);
    std::strcpy(reinterpret_cast<char *>(session->enregistrement + EnrSession::NOM_LECTEUR),
                nomLecteur);
    session->suivant = etat.CurApplication->premierFils;
    etat.CurApplication->premierFils = session;
    etat.CurSession = etat.CurDernierSessions = session;
}

}  // namespace

// The index's block is the third allocation, after the two nodes: any of the
// three refused, nothing is linked and the index of the tree as it was still
// answers.
uint16_t CreerSession(const char *nomApplication, const char *nomLecteur, uint16_t numSession)
{
    const uint32_t changementsAvant = annexes.changementsSessions;
    Noeud *application = nullptr;
    if (ChercherApplication(nomApplication) != CR_OK) {
        application = CreerNoeud(GENRE_APPLICATION);
        if (application == nullptr)
            return CR_RESSOURCES;
    }
    Noeud *session = CreerNoeud(GENRE_SESSION);
    IndexSessions *index =
        session != nullptr ? ReserverIndexSessions(application != nullptr ? 2 : 1) : nullptr;
    if (index == nullptr) {
        LibererNoeud(session);
        LibererNoeud(application);
        ReprendreIndexSessions(changementsAvant);
        return CR_RESSOURCES;
    }
    LierSession(application, session, nomApplication, nomLecteur, numSession);
    IndexerSessions(index);
    return CR_OK;
}

namespace {

// The session's removal, then its application's when it was the last one.
uint16_t RetirerSessionEtApplication(uint16_t numSession)
{
    PreparerRecherche(ARBRE_SESSIONS, CRIT_NUM_SESSION, numSession, nullptr, 1, 0);
    InitialiserCurseurs(ARBRE_SESSIONS);
    uint16_t statut = SupprimerNoeuds(etat.racineSessions, etat.racineSessions);
    if (etat.CurApplication == nullptr || etat.CurApplication->premierFils != nullptr)
        return statut;
    char nomApplication[EnrApplication::TAILLE_NOM_APPLICATION];
    LireNomApplication(nomApplication);
    PreparerRecherche(ARBRE_SESSIONS, CRIT_NOM_APPLICATION, 0, nomApplication, 1, 0);
    InitialiserCurseurs(ARBRE_SESSIONS);
    return SupprimerNoeuds(etat.racineSessions, etat.racineSessions);
}

}  // namespace

// A removal fits the index's own block: it is rebuilt in place.
uint16_t SupprimerSession(uint16_t numSession)
{
    const uint16_t statut = RetirerSessionEtApplication(numSession);
    IndexerSessions(nullptr);
    return statut;
}

}  // namespace mirdo

using namespace mirdo;

extern "C" uint16_t MIRDO_APPEL OuvrirSession(const char *nomApplication, const char *nomLecteur,
                                              uint16_t *numSession, uint8_t *numLAD)
{
    MIRDO_JOURNALISER(OuvrirSession, nomApplication, nomLecteur, numSession, numLAD);
    SectionGardee section;
    if (section.StatutInit() != CR_OK)
        return section.StatutInit();
    NomsOuverture noms;
    uint16_t statut =
        VerifierArgumentsOuverture(nomApplication, nomLecteur, numSession, numLAD, noms);
    return statut != CR_OK ? statut : Ouvrir(noms.application, noms.lecteur, numSession, numLAD);
}

extern "C" uint16_t MIRDO_APPEL FermerSession(uint32_t numSession, uint16_t *numExclusivite)
{
    MIRDO_JOURNALISER(FermerSession, numSession, numExclusivite);
    SectionGardee section;
    if (section.StatutInit() != CR_OK)
        return section.StatutInit();
    if (numExclusivite == nullptr)
        return CR_PARAMETRE_INVALIDE;
    return Fermer(static_cast<uint16_t>(numSession), numExclusivite);
}
