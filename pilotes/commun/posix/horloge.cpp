// The drivers' clock and sleep on POSIX.
#include <time.h>

#include <cerrno>

#include "horloge.h"

namespace pilote_reel {

uint64_t InstantNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // Widened before multiplying, so the product is computed in 64 bits even where time_t has 32.
    return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

void Dormir(uint32_t ms)
{
    timespec reste{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep leaves the unslept time in `reste`, so a signal resumes the wait instead of
    // restarting it.
    while (nanosleep(&reste, &reste) != 0 && errno == EINTR) {
    }
}

}  // namespace pilote_reel
