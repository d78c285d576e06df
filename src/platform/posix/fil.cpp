// The calling thread: its identifier, its sleep, its turn on the processor,
// and the clock of its waits.
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

namespace {

// The kernel's thread id of this thread, 0 until asked. In the static TLS
// block (4 bytes of glibc's reserve for libraries loaded later), as the
// probe's stack bounds are (sonde.cpp): a dynamic block is allocated at the
// thread's first use of it, and when memory has run out then the loader
// ends the process ("cannot allocate memory for thread-local data").
__attribute__((tls_model("initial-exec"))) thread_local uint32_t identifiantDuFil = 0;

// The thread's word (MotDuFil), in the static TLS block for the same reason
// (8 bytes more of the reserve).
__attribute__((tls_model("initial-exec"))) thread_local void *motDuFil = nullptr;

}  // namespace

void *PlateformePosix::MotDuFil()
{
    return motDuFil;
}

void PlateformePosix::FixerMotDuFil(void *mot)
{
    motDuFil = mot;
}

uint32_t PlateformePosix::IdentifiantFil()
{
    // The kernel's thread id, as GetCurrentThreadId gives Windows' own: never
    // 0, and the same number a debugger or ps shows. Kept per thread so that
    // a trace line costs no system call.
    if (identifiantDuFil == 0)
        identifiantDuFil = static_cast<uint32_t>(syscall(SYS_gettid));
    return identifiantDuFil;
}

// The one thread of a forked child is a new thread of the kernel's: the
// forking thread's id, kept, is not its own.
void PlateformePosix::OublierIdentifiantFil()
{
    identifiantDuFil = 0;
}

void PlateformePosix::Dormir(uint32_t ms)
{
    timespec reste{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&reste, &reste) != 0 && errno == EINTR) {
    }
}

void PlateformePosix::Ceder()
{
    sched_yield();
}

// CLOCK_MONOTONIC, not CLOCK_MONOTONIC_RAW: the vDSO answers it without
// entering the kernel.
uint64_t PlateformePosix::InstantNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

}  // namespace mirdo::posix
