// The busy mark: one guarded section at a time, across every thread.
#ifndef MIRDO_FRAME_MARQUE_H
#define MIRDO_FRAME_MARQUE_H

#include <cstdint>

namespace mirdo {

// At process detach a thread stopped by the system may hold the busy mark for
// ever: the shutdown gives up on the steps that need it after this long.
constexpr uint32_t ATTENTE_ARRET_MS = 5000;

// Takes the busy mark: an atomic change of occupe from 0 to 1 when it is free;
// otherwise the caller queues and sleeps until the mark is released (woken by
// the releaser, and looking again at least every 50 ms), without limit.
void AttendreLibre();

// As AttendreLibre, but gives up after about `delaiMs` milliseconds (the
// shutdown chain, when a thread stopped by the system may hold the mark).
// Answers true when the mark was taken.
bool AttendreLibreAuPlus(uint32_t delaiMs);

// As AttendreLibre, but gives up as soon as the library is being unloaded
// (the trace timer's writes, which the unload waits for). Answers true when
// the mark was taken.
bool AttendreLibreSaufArret();

// Marks the library as being unloaded: waits that can give up, do.
void SignalerArret();

// Releases the busy mark, handing it to the longest waiter when waiters have
// been kept waiting too long.
void SortirAPI();

// True when the busy mark is held by a section running on the calling thread.
bool MarqueTenueParCeFil();

// True when the busy mark is held by some section.
bool MarqueTenue();

// The record accessors run only inside a guarded section or inside the init
// chain (which other calls wait for on the init lock). Debug builds check it
// at every accessor, as a database asserts that its mutex is held; tests that
// drive the store from inside take the mark as a call would.
#ifdef NDEBUG
#define MIRDO_EXIGER_GARDE() ((void)0)
#else
#define MIRDO_EXIGER_GARDE() MIRDO_VERIFIER_GARDE(__FILE__, __LINE__)
#define MIRDO_VERIFIER_GARDE(fichier, ligne) ::mirdo::VerifierGarde(fichier, ligne)
void VerifierGarde(const char *fichier, int ligne);
#endif

}  // namespace mirdo

#endif
