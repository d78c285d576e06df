// The calling thread: identifiers never 0, stable in a thread, distinct
// between live threads; the clock of its waits.
#include <gtest/gtest.h>

#include <thread>

#include "platform/platform.h"

namespace {

using mirdo::PlateformeSysteme;

TEST(PlateformeFil, IdentifiantStableEtNonNul)
{
    const uint32_t id = PlateformeSysteme().IdentifiantFil();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(PlateformeSysteme().IdentifiantFil(), id);
}

TEST(PlateformeFil, UnIdentifiantParFil)
{
    const uint32_t principal = PlateformeSysteme().IdentifiantFil();
    uint32_t autre = 0;
    std::thread fil([&autre] { autre = PlateformeSysteme().IdentifiantFil(); });
    fil.join();
    EXPECT_NE(autre, 0u);
    EXPECT_NE(autre, principal);
}

}  // namespace

namespace {

// The clock of the waits: never back, and moving with the time slept.
TEST(PlateformeFil, HorlogeMonotoneQuiAvanceAvecLeSommeil)
{
    mirdo::Plateforme &p = PlateformeSysteme();
    uint64_t avant = p.InstantNs();
    for (int i = 0; i < 10000; ++i) {
        const uint64_t maintenant = p.InstantNs();
        ASSERT_GE(maintenant, avant);
        avant = maintenant;
    }
    p.Dormir(20);
    p.Ceder();
    EXPECT_GE(p.InstantNs() - avant, 10000000u);
}

}  // namespace
