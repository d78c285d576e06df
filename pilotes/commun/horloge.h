// The clock and the sleep of the drivers, from the system itself
// (posix/horloge.cpp, win32/horloge.cpp). Not std::chrono's clocks nor
// std::this_thread (echeance.h makes a std::chrono clock of this one): on
// Windows the drivers link the C++ runtime built for Win32 threads
// (cmake/pilote.cmake), whose steady_clock follows the time of day, and the
// POSIX-threads one brings winpthread into the driver.
#ifndef PILOTE_COMMUN_HORLOGE_H
#define PILOTE_COMMUN_HORLOGE_H

#include <cstdint>

namespace pilote_reel {

// A clock that never goes back nor jumps with the time of day, in
// nanoseconds from an origin of its own; a microsecond or finer.
uint64_t InstantNs();

// Suspends the calling thread for about `ms` milliseconds.
void Dormir(uint32_t ms);

}  // namespace pilote_reel

#endif
