// The drivers' clock and sleep on Windows: the performance counter, which
// is monotonic and finer than a microsecond on every Windows since XP.
#include <windows.h>

#include <atomic>

#include "horloge.h"

namespace pilote_reel {
namespace {

// Fixed at boot: read once; two threads that both read it store the same.
std::atomic<uint64_t> frequence{0};

uint64_t Frequence()
{
    uint64_t f = frequence.load(std::memory_order_relaxed);
    if (f == 0) {
        LARGE_INTEGER lue;
        QueryPerformanceFrequency(&lue);
        f = static_cast<uint64_t>(lue.QuadPart);
        frequence.store(f, std::memory_order_relaxed);
    }
    return f;
}

}  // namespace

uint64_t InstantNs()
{
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    const uint64_t f = Frequence();
    const uint64_t n = static_cast<uint64_t>(c.QuadPart);
    // In two parts, so that the product never overflows 64 bits.
    return n / f * 1000000000u + n % f * 1000000000u / f;
}

void Dormir(uint32_t ms)
{
    Sleep(ms);
}

}  // namespace pilote_reel
