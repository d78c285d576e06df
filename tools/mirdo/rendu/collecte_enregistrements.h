// The two trees rebuilt from records handed out one by one, in preorder, as
// usDump hands them out or the core's own walk finds them. They are laid out
// as a trace file would hold them and decoded as one, so that a sequence that
// makes no sense is refused with the same care as a damaged file.
#ifndef MIRDO_OUTILS_COLLECTE_ENREGISTREMENTS_H
#define MIRDO_OUTILS_COLLECTE_ENREGISTREMENTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mirdo/rendu/decodage_trace.h"

namespace mirdo::outils {

// The kind of a record of `taille` bytes (the six sizes differ); 0 for a
// size that no kind has.
uint16_t GenreSelonTaille(uint16_t taille);

class CollecteEnregistrements {
public:
    // Adds one record; false, keeping nothing, when the kind is unknown or
    // the bytes are fewer than the kind's size.
    bool Ajouter(uint16_t genre, const uint8_t *octets, size_t taille);
    size_t Nombre() const { return nombre_; }
    // The trees of every record added so far (the sessions tree first).
    ResultatTrace Arbres() const;

private:
    std::vector<uint8_t> suite_;
    size_t nombre_ = 0;
};

}  // namespace mirdo::outils

#endif
