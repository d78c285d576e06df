// The lazy start: the first guarded call runs the init chain, and calls on
// other threads wait for a chain that is running.
#ifndef MIRDO_CYCLE_DEMARRAGE_H
#define MIRDO_CYCLE_DEMARRAGE_H

#include <cstdint>

namespace mirdo {

// Entry of every guarded exported call: runs the init chain when it is
// pending, then takes the busy mark. The caller tests statutInit next.
void EntrerAPI();

// Runs the init chain when initialisation is pending (initEnAttente 1 and
// statutInit 0), under the init lock; otherwise waits for a chain running on
// another thread. Answers the initialisation status.
uint16_t InitialiserSiEnAttente();

// InitMirdo: records the channel filter and the trace file name it implies,
// then runs the init chain whatever the state, all under the init lock (both
// also under the busy mark, since guarded calls and the trace timer read them).
uint16_t InitialiserToujours(uint16_t typeCanal, uint16_t indexCanal);

}  // namespace mirdo

#endif
