// What each driver's platform files give for one line to a reader: a TCP
// connection for pilote_tcp, an open serial device for pilote_serie. The
// common code frames and times the exchanges over these four functions.
#ifndef PILOTE_COMMUN_LIGNE_H
#define PILOTE_COMMUN_LIGNE_H

#include <cstddef>
#include <cstdint>

#include "propre_au_pilote.h"
#include "echeance.h"
#include "explication.h"
#include "faute.h"

namespace pilote_reel {

// A line as its platform file holds it: a socket, a file descriptor or a
// Windows handle, held as an integer, and the wait the system was last told
// for its reads where it keeps one (a TCP socket's receive timeout on
// POSIX), so that a read with the same wait as the last tells it nothing.
// Where the functions below tell why they fail (explication.h): the area
// of the exchange that uses the line, null when no one asks.
struct Poignee {
    intptr_t systeme = -1;
    uint32_t attenteLecture = 0;  // 0: none told yet
    Explication *explication = nullptr;
};

// Opens the line to `destination` for PAD `pad` before the exchange's
// deadline: each address tried gets what is left of it, and none is tried
// once it has passed. Faute::Ouverture when no line could be opened. Sets
// `ligne->systeme` and `attenteLecture`, and tells why it fails in
// `ligne->explication`.
Faute OuvrirLigne(const Destination &destination, uint8_t pad, const Echeance &echeance,
                  Poignee *ligne);
void FermerLigne(const Poignee &ligne);
// Sends all `taille` bytes before the deadline, each wait for room getting
// what is left of it: Faute::Delai when it passes with bytes unsent,
// Faute::Coupure when the line failed.
Faute EcrireLigne(const Poignee &ligne, const uint8_t *octets, size_t taille,
                  const Echeance &echeance);
// Waits at most `delaiMs` (0: only what is there) for some bytes and reads
// up to `taille`: Faute::Aucune with `*lus` > 0, Faute::Delai when none came,
// Faute::Coupure when the other end closed or the line failed.
Faute LireLigne(Poignee &ligne, uint8_t *octets, size_t taille, uint32_t delaiMs, size_t *lus);

}  // namespace pilote_reel

#endif
