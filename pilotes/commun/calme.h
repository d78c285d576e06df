// What a line holds between two exchanges. Bytes no exchange asked for (a
// reader's LF after the CR of FIN=0D, a stray byte) are dropped before the
// next message; and a line kept open after a timeout (pilote_serie) is used
// again only once it has been quiet as long as the exchange that timed out
// waited, so that an answer still on its way is dropped rather than taken
// for the next one. Answers carry nothing that ties them to their message
// in any framing of these drivers: quiet is the only sign that none is
// still coming.
#ifndef PILOTE_COMMUN_CALME_H
#define PILOTE_COMMUN_CALME_H

#include <cstdint>

#include "echeance.h"
#include "faute.h"
#include "ligne.h"

namespace pilote_reel {

// Drops, without waiting, what arrived since the last answer (at most
// 64 KB: a reader that never stops talking is not waited for).
// Faute::Coupure when the other end has closed or the line failed: nothing
// of the next message has been written yet, so the line may be opened again
// and the message sent on it.
Faute Purger(Poignee &ligne);

// A line whose last exchange timed out while it was kept open.
struct Quarantaine {
    uint32_t dureeMs = 0;  // the quiet it needs; 0: none, the line is clean
    Instant entendue{};    // the timeout, or the last byte dropped since
};

// Reads and drops until the line has been quiet `dureeMs` since
// `entendue` (which each byte moves on), before the exchange's deadline:
// Faute::Aucune once it has (the quarantine is then over), Faute::Delai when
// the deadline comes first (nothing may be sent), Faute::Coupure when the
// line failed.
Faute AttendreLeCalme(Poignee &ligne, const Echeance &echeance, Quarantaine *quarantaine);

}  // namespace pilote_reel

#endif
