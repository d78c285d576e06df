// How a message and its answer are delimited on a line: by a terminating
// byte, by a length in front, or by the line staying quiet.
#ifndef PILOTE_COMMUN_CADRAGE_H
#define PILOTE_COMMUN_CADRAGE_H

#include <cstddef>
#include <cstdint>

#include "echeance.h"
#include "faute.h"
#include "ligne.h"

namespace pilote_reel {

enum class Delimitation : uint8_t { Silence, Terminateur, Longueur };

struct Cadrage {
    Delimitation delimitation = Delimitation::Silence;
    uint8_t terminateur = 0;     // FIN=hh
    uint8_t octetsLongueur = 0;  // LG=1 or LG=2
    uint32_t silenceMs = 20;     // Q=ms
    uint32_t delaiMs = 1000;     // T=ms
};

// The bytes sent before the message: the address byte when `adresse`, then
// the length for LG=; answers their count (at most 3), or 0 with
// Faute::MessageTropLong when the length does not fit.
Faute Entete(const Cadrage &cadrage, bool adresse, uint8_t pad, uint32_t lgMessage,
             uint8_t entete[3], size_t *taille);

// Reads one answer into `zone` (at most `capacite` bytes) before the
// deadline, and gives its length in `*longueur`. An answer larger than the
// area is read to its end, its excess dropped, its full length given, and
// Faute::ReponseTropGrande answered. Only the framing ends an answer: the
// line ending or resetting is Faute::Coupure, the deadline Faute::Delai,
// whatever arrived before.
Faute RecevoirReponse(Poignee &ligne, const Cadrage &cadrage, const Echeance &echeance,
                      uint8_t *zone, uint32_t capacite, uint32_t *longueur);

}  // namespace pilote_reel

#endif
