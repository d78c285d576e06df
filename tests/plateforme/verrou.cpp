// The core's locks: one holder at a time, the recursive one taken again by
// its holder, both ready as static objects before any code runs.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/verrou.h"

namespace {

using mirdo::Verrou;
using mirdo::VerrouRecursif;

// Static, as the core keeps them: zero storage is an unlocked lock.
Verrou verrouStatique;
VerrouRecursif recursifStatique;

// A read, a yield and a write back: without the lock, two threads that
// interleave lose increments (and ThreadSanitizer reports the race).
void Incrementer(volatile uint64_t &compte)
{
    const uint64_t lu = compte;
    std::this_thread::yield();
    compte = lu + 1;
}

template <typename Section>
uint64_t SousConcurrence(Section section)
{
    constexpr int FILS = 4, TOURS = 2000;
    volatile uint64_t compte = 0;
    std::vector<std::thread> fils;
    for (int f = 0; f < FILS; ++f)
        fils.emplace_back([&] {
            for (int i = 0; i < TOURS; ++i)
                section(compte);
        });
    for (std::thread &f : fils)
        f.join();
    return compte;
}

TEST(PlateformeVerrou, UnSeulDetenteurAlaFois)
{
    const uint64_t compte = SousConcurrence([](volatile uint64_t &c) {
        std::lock_guard<Verrou> garde(verrouStatique);
        Incrementer(c);
    });
    EXPECT_EQ(compte, 4u * 2000u);
}

// The holder takes it again (the init chain calls back into the library on
// its own thread); the others wait for its last release.
TEST(PlateformeVerrou, LeRecursifSeReprendParSonDetenteur)
{
    const uint64_t compte = SousConcurrence([](volatile uint64_t &c) {
        std::lock_guard<VerrouRecursif> exterieur(recursifStatique);
        Incrementer(c);
        {
            std::lock_guard<VerrouRecursif> interieur(recursifStatique);
            std::lock_guard<VerrouRecursif> plusInterieur(recursifStatique);
            Incrementer(c);
        }
        Incrementer(c);
    });
    EXPECT_EQ(compte, 3u * 4u * 2000u);
}

}  // namespace
