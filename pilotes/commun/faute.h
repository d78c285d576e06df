// What can go wrong in a call of a real-reader driver. Each driver answers
// its own base plus the fault's number (pilote_tcp.h, pilote_serie.h), so a
// client tells the drivers apart and each fault keeps one meaning.
#ifndef PILOTE_COMMUN_FAUTE_H
#define PILOTE_COMMUN_FAUTE_H

#include <cstdint>

namespace pilote_reel {

enum class Faute : uint8_t {
    Aucune = 0,
    Caracteristiques = 1,   // ProConnect: the text cannot be used
    NonConnecte = 2,        // ProExchange: the channel is not connected
    ReponseTropGrande = 3,  // the answer does not fit the caller's area
    MessageTropLong = 4,    // the message does not fit the length in front
    Ouverture = 5,          // the line cannot be opened: refused, unknown, absent
    Coupure = 6,            // the line broke: reset, closed by the reader, device gone
    Delai = 7,              // no complete answer within the exchange's time
    Memoire = 8,            // out of memory, or the driver's table of channels or lines is full
};

}  // namespace pilote_reel

#endif
