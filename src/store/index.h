// The index of the channel tree's reader names: every LAD name and alias to
// the node the preorder walk meets first, built once the tree is loaded. The
// tree does not change after start-up; should it change all the same (any
// node created or freed), the index no longer answers and the walk does.
#ifndef MIRDO_STORE_INDEX_H
#define MIRDO_STORE_INDEX_H

#include <cstdint>

namespace mirdo {

// Indexes the channel tree as it stands (guarded, or inside the init chain).
// 0; CR_RESSOURCES when its memory cannot be had: no index is kept then, and
// nothing of it stays allocated.
uint16_t IndexerCanaux();

// Frees the index (the channel tree's freeing does it).
void LibererIndexCanaux();

// The fast path of the reader-name search, run with the registers filled
// and the cursors placed as the walk starts: leaves the registers, counters
// and cursors exactly as the walk would, and sets `*statut` to its answer.
// False, with nothing changed, when no index of the tree as it is exists.
bool ChercherLecteurIndexe(uint16_t *statut);

}  // namespace mirdo

#endif
