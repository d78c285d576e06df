// The processor time of the calling thread, from the system's per-thread
// clock (a system call): what a wait costs, as opposed to how long it lasts.
#ifndef MIRDO_TESTS_TEMPS_FIL_H
#define MIRDO_TESTS_TEMPS_FIL_H

namespace mirdo::test {

// Seconds of processor time the calling thread has used so far.
double TempsProcesseurFil();

}  // namespace mirdo::test

#endif
