// The periodic trace file: a snapshot of the whole store.
#ifndef MIRDO_DIAG_TRACE_H
#define MIRDO_DIAG_TRACE_H

#include <cstdint>

namespace mirdo {

// Init chain: reads FreqEnreg, writes the file once and starts the timer.
uint16_t DemarrerTrace();
// Shutdown chain: stops the timer; CR_ECHEC when there was none.
uint16_t ArreterTrace();
// Shutdown chain, after a clean shutdown: deletes the trace file.
uint16_t SupprimerTrace();

uint16_t LireFrequenceTrace();
// Writes the whole store to the trace file; CR_ECHEC when it cannot.
uint16_t EcrireTrace();
// The timer's callback.
void TopTrace();

// repertoireExe immediately followed by nomFichierTrace; false when the path
// does not fit 260 bytes (the file is then never written, nor cut to another
// name).
bool FormerCheminTrace(char *chemin);

// Forgets the trace file written last, as at load (the composition root's
// reset).
void ReinitialiserTrace();

}  // namespace mirdo

#endif
