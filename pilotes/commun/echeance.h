// The moment an exchange must be over, and the time left until then. One
// deadline per exchange, from its turn on the line: every wait it makes
// (connecting, writing, reading, waiting for the line to fall quiet) gets
// what is left of it, never the whole time again.
#ifndef PILOTE_COMMUN_ECHEANCE_H
#define PILOTE_COMMUN_ECHEANCE_H

#include <chrono>
#include <cstdint>

#include "horloge.h"

namespace pilote_reel {

// The system's monotonic clock (horloge.h) as a std::chrono clock: the
// arithmetic of durations and instants is the standard one, only the
// reading is the system's.
struct Horloge {
    using rep = int64_t;
    using period = std::nano;
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Horloge>;
    static constexpr bool is_steady = true;
    static time_point now() { return time_point(duration(static_cast<rep>(InstantNs()))); }
};
using Instant = Horloge::time_point;

inline Instant Maintenant()
{
    return Horloge::now();
}

// Milliseconds from `depuis` to `jusqua`, rounded up so that a wait never
// ends early; 0 once past.
inline uint32_t MillisecondesJusqua(Instant depuis, Instant jusqua)
{
    if (jusqua <= depuis)
        return 0;
    return static_cast<uint32_t>(
        std::chrono::ceil<std::chrono::milliseconds>(jusqua - depuis).count());
}

class Echeance {
public:
    explicit Echeance(uint32_t delaiMs)
        : fin_(Maintenant() + std::chrono::milliseconds(delaiMs)), delaiMs_(delaiMs)
    {}
    // The exchange's whole time, for the reason of a timeout.
    uint32_t Delai() const { return delaiMs_; }
    // Milliseconds left; 0 once past. Each call reads the clock once: call
    // it once per wait.
    uint32_t Restant() const { return MillisecondesJusqua(Maintenant(), fin_); }
    uint32_t Restant(Instant maintenant) const { return MillisecondesJusqua(maintenant, fin_); }

private:
    Instant fin_;
    uint32_t delaiMs_;
};

}  // namespace pilote_reel

#endif
