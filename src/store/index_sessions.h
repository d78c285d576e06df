// The index of the sessions tree: sessions by number and applications by
// name, each to the node the preorder walk meets first and to what that walk
// leaves (cursors, visit counts). Unlike the channel tree, this tree changes
// with every open and close: the index is rebuilt where sessions are created
// and removed, its block reserved before a creation links anything, so that
// a refused block is one of the creation's own failures. A change made any
// other way (a node created or freed) leaves it silent, and the walk answers.
#ifndef MIRDO_STORE_INDEX_SESSIONS_H
#define MIRDO_STORE_INDEX_SESSIONS_H

#include <cstdint>

namespace mirdo {

struct IndexSessions;

// A block for the index of the tree as it stands plus `enPlus` nodes, from
// the platform's work memory; null when it cannot be had.
IndexSessions *ReserverIndexSessions(uint32_t enPlus);

// Fills `bloc` from the tree as it stands and makes it the index, freeing
// the former block. With a null `bloc`, the index is rebuilt in its own
// block (a removal needs no more room); none is kept when there is none, or
// when the tree no longer fits the block.
void IndexerSessions(IndexSessions *bloc);

// A creation undone: the tree has its shape of the count `changements`
// again, and an index made at that count answers again.
void ReprendreIndexSessions(uint32_t changements);

// Frees the index (the sessions tree's freeing does it).
void LibererIndexSessions();

// The fast paths of the search by session number and by application name,
// run with the registers filled and the cursors placed as the walk starts:
// leave the cursors and counters exactly as the walk would, and set
// `*statut` to its answer. False, with nothing changed, when no index of the
// tree as it is exists.
bool ChercherSessionIndexee(uint16_t *statut);
bool ChercherApplicationIndexee(uint16_t *statut);

}  // namespace mirdo

#endif
