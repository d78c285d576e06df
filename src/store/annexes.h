// What the store keeps beside its two trees, and resets with them: the count
// of changes of each tree's shape, and the lookaside data that is valid only
// at the count it was taken at (the name index, the sessions index, the last
// positions of the walk by rank). The trees, their cursors and the search
// registers are the state record's (frame/etat.h); this is the store's own,
// written where the trees are, with the busy mark held or by the init chain.
#ifndef MIRDO_STORE_ANNEXES_H
#define MIRDO_STORE_ANNEXES_H

#include <cstdint>

namespace mirdo {

struct Noeud;
struct IndexNoms;
struct IndexSessions;

// Where the walk by rank stood when it found a rank (src/store/recherche.cpp),
// valid while its tree's shape count is `version`. arbre 0: none.
struct PositionRang {
    uint16_t arbre;
    uint32_t version;
    uint32_t usage;  // when it was last used or taken: the oldest is replaced
    uint16_t rang;
    uint16_t profondeur;
    uint16_t niveau1;  // level-1 visits of the walk up to that rank
    int nbParents;
    Noeud *parents[8];
    Noeud *courant;
    Noeud *curseurs[5];  // the tree's cursors then, last-node cursor first
};

// A dump asks for a rank and the next one at each call: two positions per
// walk, so that four walks in progress at once (on one tree or both) each
// resume from their own.
constexpr int NB_POSITIONS_RANG = 8;

struct AnnexesMagasin {
    // Changes of each tree's shape: a node created or freed (CreerNoeud and
    // LibererNoeud).
    uint32_t changementsCanaux = 0;
    uint32_t changementsSessions = 0;
    // The name index of the channel tree (src/store/index.cpp).
    IndexNoms *indexNoms = nullptr;
    // Sessions by number and applications by name (src/store/index_sessions.cpp),
    // rebuilt where sessions are created and removed.
    IndexSessions *indexSessions = nullptr;
    // The walk by rank's last positions, and the clock of their use.
    PositionRang positionsRang[NB_POSITIONS_RANG] = {};
    uint32_t horlogeRang = 0;
    // Nodes visited by the walks, all together: what the tests count of a
    // walk's cost.
    uint32_t visites = 0;
};

extern AnnexesMagasin annexes;

// Back to the values at load (the indexes must have been freed with their
// trees: only the pointers are forgotten).
void ReinitialiserAnnexes();

}  // namespace mirdo

#endif
