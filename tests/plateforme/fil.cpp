// The calling thread: identifiers never 0, stable in a thread, distinct
// between live threads; the clock of its waits.
#include <gtest/gtest.h>

#include <thread>

#ifndef _WIN32
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

#ifndef _WIN32
// A forked child's one thread is a new thread of the kernel's: its id, not
// the one its parent's thread kept before the fork.
TEST(PlateformeFil, UnEnfantForkeALeSien)
{
    const uint32_t parent = PlateformeSysteme().IdentifiantFil();
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        const uint32_t sien = PlateformeSysteme().IdentifiantFil();
        _exit(sien == static_cast<uint32_t>(syscall(SYS_gettid)) && sien != parent ? 0 : 1);
    }
    int etat = 0;
    ASSERT_EQ(waitpid(enfant, &etat, 0), enfant);
    EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
}
#endif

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
