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

// The thread's word (MotDuFil): initial-exec, so that the first use on a
// thread takes nothing from the heap (a library opened with dlopen otherwise
// gets its thread-local block allocated then).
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
    thread_local const uint32_t identifiant = static_cast<uint32_t>(syscall(SYS_gettid));
    return identifiant;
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
