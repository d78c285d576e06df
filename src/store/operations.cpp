// Each operation is one to three steps: fill the registers, place the start
// node under its cursor, walk. A step that finds nothing ends the operation.
#include "store/operations.h"

#include "frame/etat.h"
#include "mirdo_statuts.h"
#include "store/accesseurs.h"
#include "store/enregistrements.h"
#include "store/index.h"
#include "store/index_sessions.h"
#include "store/noeud.h"
#include "store/recherche.h"

namespace mirdo {

namespace {

// A step from the first level-1 node of a tree.
uint16_t DepuisRacine(uint16_t arbre, uint16_t critere, uint16_t valeur, const char *texte)
{
    PreparerRecherche(arbre, critere, valeur, texte, 1, 0);
    // The walk moves the cursors only when it advances, so its start node must be placed here
    // first, or that node's test would read cursors left by an earlier search.
    InitialiserCurseurs(arbre);
    return ChercherNoeud(arbre == ARBRE_SESSIONS ? etat.racineSessions : etat.racineCanaux);
}

// A step from the first child of the node under `parent`, whose level is
// `profondeur` - 1; only the child level's cursor is placed.
uint16_t DepuisFils(Noeud *parent, Noeud *&curseurFils, uint16_t arbre, uint16_t critere,
                    uint16_t valeur, const char *texte, uint16_t profondeur)
{
    PreparerRecherche(arbre, critere, valeur, texte, profondeur, 0);
    // Without a child this empties the cursor, and the walk answers CR_ECHEC for a null start.
    // Otherwise it covers the children and their subtrees only: it starts with no ancestor to
    // climb back to, so it cannot reach the parent's siblings.
    curseurFils = parent->premierFils;
    return ChercherNoeud(curseurFils);
}

// `dernier` refers to the tree's last-node cursor itself, so it is read after ChercherRang has
// moved it; a pointer passed by value would still hold the earlier node. `*genre` is written only
// on success.
uint16_t NiemeNoeud(uint16_t arbre, uint16_t rang, uint16_t *genre, Noeud *const &dernier)
{
    uint16_t statut = ChercherRang(arbre, rang);
    if (statut == CR_OK)
        *genre = dernier->genre;
    return statut;
}

}  // namespace

namespace {

// A step from the root of the sessions tree that an index answers when it
// can: `indexee` is its fast path, the walk the rule.
uint16_t DepuisRacineSessions(uint16_t critere, uint16_t valeur, const char *texte,
                              bool (*indexee)(uint16_t *))
{
    PreparerRecherche(ARBRE_SESSIONS, critere, valeur, texte, 1, 0);
    InitialiserCurseurs(ARBRE_SESSIONS);
    uint16_t statut = CR_ECHEC;
    // When true, `statut` holds the index's answer; when false, the walk runs with the registers
    // and cursors already set above.
    if (indexee(&statut))
        return statut;
    return ChercherNoeud(etat.racineSessions);
}

}  // namespace

uint16_t ChercherSession(uint16_t numSession)
{
    return DepuisRacineSessions(CRIT_NUM_SESSION, numSession, nullptr, ChercherSessionIndexee);
}

uint16_t ChercherExclusivite(uint16_t numExclusivite)
{
    return DepuisRacine(ARBRE_SESSIONS, CRIT_NUM_EXCLUSIVITE, numExclusivite, nullptr);
}

// The first step may stop on an application or on one of its sessions; CurApplication names the
// application either way. The second searches only below it: if an application and its second
// session both hold 5, the first step stops on the application and the second on that session.
uint16_t ChercherSessionExclusivite(uint16_t numExclusivite)
{
    if (ChercherExclusivite(numExclusivite) != CR_OK || etat.CurApplication == nullptr)
        return CR_ECHEC;
    return DepuisFils(etat.CurApplication, etat.CurSession, ARBRE_SESSIONS, CRIT_NUM_EXCLUSIVITE,
                      numExclusivite, nullptr, 2);
}

uint16_t ChercherSessionApplication(const char *nomApplication, const char *nomLecteur)
{
    if (ChercherApplication(nomApplication) != CR_OK)
        return CR_ECHEC;
    return DepuisFils(etat.CurApplication, etat.CurSession, ARBRE_SESSIONS, CRIT_NOM_LECTEUR, 0,
                      nomLecteur, 2);
}

uint16_t ChercherApplication(const char *nomApplication)
{
    return DepuisRacineSessions(CRIT_NOM_APPLICATION, 0, nomApplication,
                                ChercherApplicationIndexee);
}

// Ranks start at 1 in preorder: a first application with two sessions takes 1, 2 and 3, the next
// application 4.
uint16_t NiemeNoeudSessions(uint16_t rang, uint16_t *genre)
{
    return NiemeNoeud(ARBRE_SESSIONS, rang, genre, etat.CurDernierSessions);
}

uint16_t ChercherLecteur(const char *nom)
{
    PreparerRecherche(ARBRE_CANAUX, CRIT_NOM_LECTEUR, 0, nom, 1, 0);
    InitialiserCurseurs(ARBRE_CANAUX);
    uint16_t statut = CR_ECHEC;
    if (ChercherLecteurIndexe(&statut))
        return statut;
    return ChercherNoeud(etat.racineCanaux);
}

uint16_t ChercherAlias(uint16_t numAlias)
{
    if (etat.CurLAD == nullptr)
        return CR_ECHEC;
    return DepuisFils(etat.CurLAD, etat.CurNom, ARBRE_CANAUX, CRIT_NUM_ALIAS, numAlias, nullptr, 4);
}

uint16_t ChercherExclusiviteCanaux(uint16_t numExclusivite)
{
    return DepuisRacine(ARBRE_CANAUX, CRIT_NUM_EXCLUSIVITE, numExclusivite, nullptr);
}

uint16_t ChercherLADExclusif(uint16_t *numExclusivite)
{
    if (etat.CurPAD == nullptr)
        return CR_ECHEC;
    // The criterion accepts a number different from the value given, so 0 finds the first LAD that
    // holds one. Names below a LAD count as 0 and never match.
    uint16_t statut =
        DepuisFils(etat.CurPAD, etat.CurLAD, ARBRE_CANAUX, CRIT_AUTRE_EXCLUSIVITE, 0, nullptr, 3);
    if (statut == CR_OK)
        LireNumExclusiviteLAD(numExclusivite);
    return statut;
}

uint16_t ChercherPADExclusif(uint16_t *numExclusivite)
{
    if (etat.CurCanal == nullptr)
        return CR_ECHEC;
    // The step below places only CurPAD, so a LAD from an earlier search would stay current if the
    // walk stopped before reaching one.
    etat.CurLAD = nullptr;
    uint16_t statut =
        DepuisFils(etat.CurCanal, etat.CurPAD, ARBRE_CANAUX, CRIT_AUTRE_EXCLUSIVITE, 0, nullptr, 2);
    if (statut != CR_OK)
        return statut;
    if (etat.CurDernierCanaux->genre == GENRE_LAD)
        LireNumExclusiviteLAD(numExclusivite);
    else
        LireNumExclusivitePAD(numExclusivite);
    return CR_OK;
}

uint16_t ChercherCanal(uint16_t typeCanal, const char *indexCanal)
{
    return DepuisRacine(ARBRE_CANAUX, CRIT_CANAL, typeCanal, indexCanal);
}

uint16_t ChercherPAD(uint8_t typeCanal, const char *indexCanal, uint8_t numPAD)
{
    if (ChercherCanal(typeCanal, indexCanal) != CR_OK)
        return CR_ECHEC;
    return DepuisFils(etat.CurCanal, etat.CurPAD, ARBRE_CANAUX, CRIT_NUM_PAD, numPAD, nullptr, 2);
}

uint16_t ChercherLAD(uint8_t typeCanal, const char *indexCanal, uint8_t numPAD, uint8_t numLAD)
{
    if (ChercherPAD(typeCanal, indexCanal, numPAD) != CR_OK)
        return CR_ECHEC;
    return DepuisFils(etat.CurPAD, etat.CurLAD, ARBRE_CANAUX, CRIT_NUM_LAD, numLAD, nullptr, 3);
}

uint16_t NiemeNoeudCanaux(uint16_t rang, uint16_t *genre)
{
    return NiemeNoeud(ARBRE_CANAUX, rang, genre, etat.CurDernierCanaux);
}

uint16_t CanalSuivant(Noeud **canal)
{
    Noeud *suivant = *canal == nullptr ? etat.racineCanaux : (*canal)->suivant;
    if (suivant == nullptr)
        return CR_ECHEC;
    *canal = suivant;
    // This must come before the move: it empties the lower cursors but also puts CurCanal back on
    // the first channel.
    InitialiserCurseurs(ARBRE_CANAUX);
    return DeplacerCurseur(ARBRE_CANAUX, 1, suivant);
}

uint16_t NomDuLAD(bool premier)
{
    if (etat.CurLAD == nullptr || (!premier && etat.CurNom == nullptr))
        return CR_ECHEC;
    Noeud *nom = premier ? etat.CurLAD->premierFils : etat.CurNom->suivant;
    if (nom == nullptr)
        return CR_ECHEC;
    return DeplacerCurseur(ARBRE_CANAUX, 4, nom);
}

uint16_t NiemeCanal(uint16_t rang)
{
    // PreparerRecherche resets nbVisites but not this counter, which would otherwise carry on from
    // earlier walks. It grows only at depth 1, before the test: for rank 2 it stays at 1
    // throughout the first channel's subtree and reaches 2 on the second channel.
    etat.nbVisitesNiveau1 = 0;
    return DepuisRacine(ARBRE_CANAUX, CRIT_RANG_CANAL, rang, nullptr);
}

}  // namespace mirdo
