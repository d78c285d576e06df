// The moment an exchange must be over, and the time left until then.
#ifndef PILOTE_COMMUN_ECHEANCE_H
#define PILOTE_COMMUN_ECHEANCE_H

#include <cstdint>

#include "horloge.h"

namespace pilote_reel {

class Echeance {
public:
    explicit Echeance(uint32_t delaiMs) : fin_(InstantNs() + delaiMs * NS_PAR_MS) {}
    // Milliseconds left, rounded up so that a wait never ends early; 0 once past.
    uint32_t Restant() const
    {
        const uint64_t maintenant = InstantNs();
        if (maintenant >= fin_)
            return 0;
        return static_cast<uint32_t>((fin_ - maintenant + NS_PAR_MS - 1) / NS_PAR_MS);
    }

private:
    static constexpr uint64_t NS_PAR_MS = 1000000;
    uint64_t fin_;
};

}  // namespace pilote_reel

#endif
