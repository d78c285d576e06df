// Decoding of the trace file into the two trees.
//
// The file is a bare sequence of entries, a one-character marker then the
// record's bytes; the trees are rebuilt from the order alone (each node right
// after its parent or its previous sibling's subtree, sessions tree first).
// A file that stops making sense is reported with the offset where it does
// so, never guessed around: a wrong picture of a store is worse than none.
#ifndef MIRDO_OUTILS_DECODAGE_TRACE_H
#define MIRDO_OUTILS_DECODAGE_TRACE_H

#include <cstddef>
#include <cstdint>
#include <optional>

#include "mirdo/rendu/decodage_enregistrement.h"
#include "mirdo/rendu/modele_trace.h"

namespace mirdo::outils {

struct ResultatTrace {
    Arbres arbres;  // on error, what was rebuilt before the faulty entry
    std::optional<ErreurDecodage> erreur;
    size_t entrees = 0;  // the entries placed in the trees
    size_t decodes = 0;  // the bytes they take: where the faulty entry starts
};

// The two trees held by a whole trace file. An empty file is an empty store.
ResultatTrace DecoderTrace(const uint8_t *octets, size_t taille);

}  // namespace mirdo::outils

#endif
