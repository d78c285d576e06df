// The wake-up of waiters on a 32-bit word: a private futex. The kernel
// compares the word and suspends the thread in one step, so a change made
// before the wake-up cannot be missed; a signal or a spurious return only
// makes the caller look at the word again.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

namespace {

uint32_t *Adresse(const std::atomic<uint32_t> &mot)
{
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
                      std::atomic<uint32_t>::is_always_lock_free,
                  "a futex is a plain 32-bit word");
    return reinterpret_cast<uint32_t *>(const_cast<std::atomic<uint32_t> *>(&mot));
}

}  // namespace

void PlateformePosix::AttendreChangement(const std::atomic<uint32_t> &mot, uint32_t attendu,
                                         uint32_t delaiMs)
{
    timespec delai{};
    delai.tv_sec = static_cast<time_t>(delaiMs / 1000);
    delai.tv_nsec = static_cast<long>(delaiMs % 1000) * 1000000L;
    syscall(SYS_futex, Adresse(mot), FUTEX_WAIT_PRIVATE, attendu, &delai, nullptr, 0);
}

void PlateformePosix::ReveillerAttente(const std::atomic<uint32_t> &mot)
{
    syscall(SYS_futex, Adresse(mot), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace mirdo::posix
