// The moment an exchange must be over, and the time left until then.
#ifndef PILOTE_COMMUN_ECHEANCE_H
#define PILOTE_COMMUN_ECHEANCE_H

#include <chrono>
#include <cstdint>

namespace pilote_reel {

class Echeance {
public:
    explicit Echeance(uint32_t delaiMs)
        : fin_(std::chrono::steady_clock::now() + std::chrono::milliseconds(delaiMs))
    {
    }
    // Milliseconds left, rounded up so that a wait never ends early; 0 once past.
    uint32_t Restant() const
    {
        auto reste = fin_ - std::chrono::steady_clock::now();
        if (reste <= std::chrono::steady_clock::duration::zero())
            return 0;
        auto ms = std::chrono::ceil<std::chrono::milliseconds>(reste).count();
        return static_cast<uint32_t>(ms);
    }

private:
    std::chrono::steady_clock::time_point fin_;
};

}  // namespace pilote_reel

#endif
