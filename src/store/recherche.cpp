// The walks iterate with a stack of the ancestors they descended through, in
// exactly the order, counter updates and cursor moves of the recursive
// definition: recursing on every sibling would overflow the stack on a list
// of 255 channels. Trees have four levels, so the stack stays tiny.
#include "store/recherche.h"

#include <cstring>

#include "frame/etat.h"
#include "mirdo_statuts.h"
#include "store/accesseurs.h"
#include "store/annexes.h"
#include "store/enregistrements.h"
#include "store/noeud.h"

namespace mirdo {

namespace {

constexpr int PROFONDEUR_MAX = 8;

// The exclusivity number of the record at the visited depth; names (depth 4)
// hold none and count as 0. False when the cursor read is empty.
bool ExclusiviteVisitee(uint16_t *num)
{
    if (etat.arbreRecherche == ARBRE_SESSIONS) {
        if (etat.profondeur == 1)
            return LireNumExclusiviteApplication(num) == CR_OK;
        if (etat.profondeur == 2)
            return LireNumExclusiviteSession(num) == CR_OK;
        return false;
    }
    switch (etat.profondeur) {
    case 1: return LireNumExclusiviteCanal(num) == CR_OK;
    case 2: return LireNumExclusivitePAD(num) == CR_OK;
    case 3: return LireNumExclusiviteLAD(num) == CR_OK;
    case 4: *num = 0; return true;
    default: return false;
    }
}

bool TesterArbreSessions()
{
    uint16_t num = 0;
    switch (etat.critereRecherche) {
    case CRIT_NUM_EXCLUSIVITE: return ExclusiviteVisitee(&num) && num == etat.valeurRecherche;
    case CRIT_NUM_SESSION: return LireNumSession(&num) == CR_OK && num == etat.valeurRecherche;
    case CRIT_NOM_LECTEUR: return NomLecteurSessionEgal(etat.texteRecherche);
    case CRIT_NOM_APPLICATION: return NomApplicationEgal(etat.texteRecherche);
    case CRIT_RANG: return etat.nbVisites == etat.valeurRecherche;
    default: return false;
    }
}

bool TesterCanal()
{
    uint8_t type = 0;
    char index[EnrCanal::TAILLE_INDEX_CANAL];
    return LireTypeCanal(&type) == CR_OK && type == etat.valeurRecherche &&
           LireIndexCanal(index) == CR_OK && std::strcmp(index, etat.texteRecherche) == 0;
}

bool TesterArbreCanaux()
{
    uint16_t num = 0;
    uint8_t octet = 0;
    const uint8_t bas = static_cast<uint8_t>(etat.valeurRecherche);
    switch (etat.critereRecherche) {
    case CRIT_NUM_EXCLUSIVITE: return ExclusiviteVisitee(&num) && num == etat.valeurRecherche;
    case CRIT_NOM_LECTEUR: return NomEgal(etat.texteRecherche);
    case CRIT_RANG: return etat.nbVisites == etat.valeurRecherche;
    case CRIT_RANG_CANAL: return etat.nbVisitesNiveau1 == etat.valeurRecherche;
    case CRIT_NUM_PAD: return LireNumPAD(&octet) == CR_OK && octet == bas;
    case CRIT_NUM_LAD: return LireNumLAD(&octet) == CR_OK && octet == bas;
    case CRIT_CANAL: return TesterCanal();
    case CRIT_NUM_ALIAS: return LireNumAlias(&num) == CR_OK && num == etat.valeurRecherche;
    case CRIT_AUTRE_EXCLUSIVITE: return ExclusiviteVisitee(&num) && num != etat.valeurRecherche;
    default: return false;
    }
}

void CompterVisite()
{
    ++annexes.visites;
    ++etat.nbVisites;
    if (etat.profondeur == 1)
        ++etat.nbVisitesNiveau1;
}

// Cursors naming a removed node (or a node of its subtree) are emptied, so
// that nothing can read through them after the node is freed.
void EffacerCurseurs(const Noeud *retire)
{
    Noeud **const curseurs[] = {
        &etat.CurApplication, &etat.CurSession,      &etat.CurDernierSessions,
        &etat.CurCanal,       &etat.CurPAD,          &etat.CurLAD,
        &etat.CurNom,         &etat.CurDernierCanaux};
    for (Noeud **c : curseurs)
        if (*c == retire)
            *c = nullptr;
    for (const Noeud *fils = retire->premierFils; fils != nullptr; fils = fils->suivant)
        EffacerCurseurs(fils);
}

void Retirer(Noeud *noeud, Noeud *precedent)
{
    if (precedent->suivant == noeud)
        precedent->suivant = noeud->suivant;
    else if (precedent->premierFils == noeud)
        precedent->premierFils = noeud->suivant;
    else if (noeud == etat.racineSessions)
        etat.racineSessions = noeud->suivant;
    else if (noeud == etat.racineCanaux)
        etat.racineCanaux = noeud->suivant;
    noeud->suivant = nullptr;
    EffacerCurseurs(noeud);
    LibererNoeud(noeud);
}

// Where a walk stands: the node being visited, the one before it in the
// walk's links (for the removal), and the ancestors it descended through.
struct Marche {
    Noeud *parents[PROFONDEUR_MAX];
    int nbParents;
    Noeud *courant;
    Noeud *precedent;
};

// One move of the walk: into the first child, else to the next sibling of
// the node or of its nearest ancestor that has one, moving the cursors as
// it goes. False at the end of the walk.
bool Avancer(Marche &m)
{
    if (m.courant->premierFils != nullptr && m.nbParents < PROFONDEUR_MAX) {
        m.parents[m.nbParents++] = m.courant;
        m.precedent = m.courant;
        m.courant = m.courant->premierFils;
        DeplacerCurseur(etat.arbreRecherche, ++etat.profondeur, m.courant);
        return true;
    }
    while (m.courant->suivant == nullptr) {
        if (m.nbParents == 0)
            return false;
        m.courant = m.parents[--m.nbParents];
        --etat.profondeur;
    }
    m.precedent = m.courant;
    m.courant = m.courant->suivant;
    DeplacerCurseur(etat.arbreRecherche, etat.profondeur, m.courant);
    return true;
}

// The walk from where `m` stands, the current node not yet visited. At the
// first node satisfying the criterion it calls `trouve(m, profondeur)`
// (the depth of that node) and stops.
template <typename Action>
uint16_t Continuer(Marche &m, uint16_t profondeurDepart, Action trouve)
{
    for (;;) {
        CompterVisite();
        if (TesterCritere() == CR_OK) {
            const uint16_t profondeur = etat.profondeur;
            etat.profondeur = profondeurDepart;
            trouve(m, profondeur);
            return CR_OK;
        }
        if (!Avancer(m)) {
            etat.profondeur = profondeurDepart;
            return CR_ECHEC;
        }
    }
}

// The walk shared by the search and the removal. At each visited node it
// calls `trouve(noeud, precedent)` when the criterion holds and stops.
template <typename Action>
uint16_t Parcourir(Noeud *depart, Noeud *precedentDepart, Action trouve)
{
    if (depart == nullptr)
        return CR_ECHEC;
    Marche m{};
    m.courant = depart;
    m.precedent = precedentDepart;
    return Continuer(m, etat.profondeur,
                     [&](Marche &t, uint16_t) { trouve(t.courant, t.precedent); });
}

// The cursors of a tree, in a fixed order.
Noeud **CurseursArbre(uint16_t arbre, size_t i)
{
    Noeud **const sessions[] = {&etat.CurDernierSessions, &etat.CurApplication, &etat.CurSession,
                                nullptr, nullptr};
    Noeud **const canaux[] = {&etat.CurDernierCanaux, &etat.CurCanal, &etat.CurPAD, &etat.CurLAD,
                              &etat.CurNom};
    return arbre == ARBRE_SESSIONS ? sessions[i] : canaux[i];
}

uint32_t VersionArbre(uint16_t arbre)
{
    return arbre == ARBRE_SESSIONS ? annexes.changementsSessions : annexes.changementsCanaux;
}

bool Valide(const PositionRang &p)
{
    return p.arbre != 0 && p.rang != 0 && p.version == VersionArbre(p.arbre);
}

// The remembered position of the highest rank found not above `rang`; null
// when none is valid for the tree as it is.
PositionRang *Base(uint16_t arbre, uint16_t rang)
{
    PositionRang *base = nullptr;
    for (PositionRang &p : annexes.positionsRang)
        if (p.arbre == arbre && Valide(p) && p.rang <= rang &&
            (base == nullptr || p.rang > base->rang))
            base = &p;
    return base;
}

// Where the rank about to be found is kept: over the position the walk
// resumed from (a walk goes forward), else over one that no longer serves
// (of a tree changed since), else over the one used longest ago. So every
// walk in progress keeps its own two positions, on either tree, whatever
// other walks did before it (a new walk from rank 1 after a whole one, or
// walks interleaved).
PositionRang &Place(PositionRang *base)
{
    if (base != nullptr)
        return *base;
    PositionRang *place = &annexes.positionsRang[0];
    for (PositionRang &p : annexes.positionsRang) {
        if (!Valide(p))
            return p;
        if (p.usage < place->usage)
            place = &p;
    }
    return *place;
}

void Retenir(PositionRang &p, uint16_t arbre, const Marche &m, uint16_t profondeur,
             uint16_t niveau1)
{
    p.arbre = arbre;
    p.version = VersionArbre(arbre);
    p.usage = ++annexes.horlogeRang;
    p.rang = etat.nbVisites;
    p.profondeur = profondeur;
    p.niveau1 = niveau1;
    p.nbParents = m.nbParents;
    for (int i = 0; i < m.nbParents; ++i)
        p.parents[i] = m.parents[i];
    p.courant = m.courant;
    for (size_t i = 0; i < 5; ++i)
        p.curseurs[i] = CurseursArbre(arbre, i) != nullptr ? *CurseursArbre(arbre, i) : nullptr;
}

// Puts the state back as the walk left it at `p`; answers the walk there.
Marche Revenir(PositionRang &p, uint16_t arbre)
{
    for (size_t i = 0; i < 5; ++i)
        if (CurseursArbre(arbre, i) != nullptr)
            *CurseursArbre(arbre, i) = p.curseurs[i];
    etat.nbVisites = p.rang;
    etat.nbVisitesNiveau1 = static_cast<uint16_t>(etat.nbVisitesNiveau1 + p.niveau1);
    p.usage = ++annexes.horlogeRang;
    Marche m{};
    m.nbParents = p.nbParents;
    for (int i = 0; i < p.nbParents; ++i)
        m.parents[i] = p.parents[i];
    m.courant = m.precedent = p.courant;
    return m;
}

}  // namespace

uint16_t PreparerRecherche(uint16_t arbre, uint16_t critere, uint16_t valeur, const char *texte,
                           uint16_t profondeurDepart, uint16_t visitesDepart)
{
    etat.arbreRecherche = arbre;
    etat.critereRecherche = critere;
    etat.valeurRecherche = valeur;
    if (texte != nullptr) {
        size_t n = 0;
        while (n < TAILLE_TEXTE_RECHERCHE - 1 && texte[n] != '\0')
            ++n;
        std::memcpy(etat.texteRecherche, texte, n);
        etat.texteRecherche[n] = '\0';
    }
    etat.nbVisites = visitesDepart;
    etat.profondeur = profondeurDepart;
    return CR_OK;
}

uint16_t InitialiserCurseurs(uint16_t arbre)
{
    if (arbre == ARBRE_SESSIONS) {
        etat.CurDernierSessions = etat.CurApplication = etat.racineSessions;
        etat.CurSession = nullptr;
        return CR_OK;
    }
    if (arbre == ARBRE_CANAUX) {
        etat.CurDernierCanaux = etat.CurCanal = etat.racineCanaux;
        etat.CurPAD = etat.CurLAD = etat.CurNom = nullptr;
        return CR_OK;
    }
    return CR_ECHEC;
}

uint16_t DeplacerCurseur(uint16_t arbre, uint16_t niveau, Noeud *noeud)
{
    if (arbre == ARBRE_SESSIONS) {
        etat.CurDernierSessions = noeud;
        if (niveau == 1)
            etat.CurApplication = noeud;
        else if (niveau == 2)
            etat.CurSession = noeud;
    } else if (arbre == ARBRE_CANAUX) {
        etat.CurDernierCanaux = noeud;
        Noeud **const niveaux[] = {&etat.CurCanal, &etat.CurPAD, &etat.CurLAD, &etat.CurNom};
        if (niveau >= 1 && niveau <= 4)
            *niveaux[niveau - 1] = noeud;
    }
    return CR_OK;
}

uint16_t TesterCritere()
{
    bool satisfait = false;
    if (etat.arbreRecherche == ARBRE_SESSIONS)
        satisfait = TesterArbreSessions();
    else if (etat.arbreRecherche == ARBRE_CANAUX)
        satisfait = TesterArbreCanaux();
    return satisfait ? CR_OK : CR_ECHEC;
}

uint16_t ChercherNoeud(Noeud *noeud)
{
    return Parcourir(noeud, noeud, [](Noeud *, Noeud *) {});
}

uint16_t SupprimerNoeuds(Noeud *noeud, Noeud *precedent)
{
    return Parcourir(noeud, precedent, Retirer);
}

uint16_t ChercherRang(uint16_t arbre, uint16_t rang)
{
    const uint16_t niveau1Avant = etat.nbVisitesNiveau1;
    PreparerRecherche(arbre, CRIT_RANG, rang, nullptr, 1, 0);
    PositionRang *base = Base(arbre, rang);
    Marche m{};
    if (base != nullptr) {
        m = Revenir(*base, arbre);
        etat.profondeur = base->profondeur;
        if (base->rang == rang) {
            etat.profondeur = 1;
            return CR_OK;
        }
        if (!Avancer(m)) {
            etat.profondeur = 1;
            return CR_ECHEC;
        }
    } else {
        InitialiserCurseurs(arbre);
        m.courant = arbre == ARBRE_SESSIONS ? etat.racineSessions : etat.racineCanaux;
        if (m.courant == nullptr)
            return CR_ECHEC;
    }
    PositionRang &place = Place(base);
    return Continuer(m, 1, [&](const Marche &t, uint16_t profondeur) {
        Retenir(place, arbre, t, profondeur,
                static_cast<uint16_t>(etat.nbVisitesNiveau1 - niveau1Avant));
    });
}

}  // namespace mirdo
