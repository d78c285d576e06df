// The search and removal engine: a preorder depth-first walk that applies one
// numbered criterion at each node and stops at the first node satisfying it.
// Parameters come from the search registers of EtatGestionnaire; results are
// left in the cursors. Not reentrant: runs with the busy mark held or inside
// the init chain.
#ifndef MIRDO_STORE_RECHERCHE_H
#define MIRDO_STORE_RECHERCHE_H

#include <cstdint>

#include "store/noeud.h"

namespace mirdo {

enum Critere : uint16_t {
    CRIT_NUM_EXCLUSIVITE = 1,
    CRIT_NUM_SESSION = 2,
    CRIT_NOM_LECTEUR = 3,
    CRIT_NOM_APPLICATION = 4,
    CRIT_RANG = 5,
    CRIT_RANG_CANAL = 7,
    CRIT_NUM_PAD = 9,
    CRIT_NUM_LAD = 10,
    CRIT_CANAL = 11,
    CRIT_NUM_ALIAS = 12,
    CRIT_AUTRE_EXCLUSIVITE = 13,
};

// Fills the registers; a null text keeps the former search text. The text has
// at most 255 characters (a longer one is cut).
uint16_t PreparerRecherche(uint16_t arbre, uint16_t critere, uint16_t valeur, const char *texte,
                           uint16_t profondeurDepart, uint16_t visitesDepart);
// Places a tree's cursors on its first level-1 node; CR_ECHEC for another tree.
uint16_t InitialiserCurseurs(uint16_t arbre);
// The node becomes the tree's last-node cursor and its level's cursor.
uint16_t DeplacerCurseur(uint16_t arbre, uint16_t niveau, Noeud *noeud);
// 0 when the node being visited satisfies the criterion in the registers.
uint16_t TesterCritere();
// Walks from `noeud` over its subtree and its following siblings.
uint16_t ChercherNoeud(Noeud *noeud);
// The same walk; unlinks and frees the first node satisfying the criterion.
uint16_t SupprimerNoeuds(Noeud *noeud, Noeud *precedent);
// The walk by rank over a whole tree (CRIT_RANG from its first level-1 node),
// leaving registers, counters and cursors as that walk does. While the
// tree's shape is unchanged, it resumes from the highest of the last ranks
// found (store/annexes.h) that is not above `rang`: a record-by-record dump
// then costs a step per record, not a walk, for each dump in progress.
uint16_t ChercherRang(uint16_t arbre, uint16_t rang);

}  // namespace mirdo

#endif
