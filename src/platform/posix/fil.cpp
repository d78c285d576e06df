// The calling thread: its identifier and its sleep.
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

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
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace mirdo::posix
