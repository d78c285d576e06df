// The wake-up of waiters on a 32-bit word: condition variables and slim
// reader/writer locks (kernel32 since Windows Vista), shared by the words in
// a small table of buckets chosen by address. WaitOnAddress would do the
// same in one call, but only from Windows 8 on and from another system
// library; the buckets keep the DLL loadable wherever it loaded before.
//
// The waiter compares the word with its bucket's lock held, and the waker
// takes that lock before waking: a change made before the wake-up is either
// seen by the comparison or followed by a wake-up of a thread already
// waiting. Two words sharing a bucket only wake each other for nothing.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

namespace {

struct Seau {
    SRWLOCK verrou = SRWLOCK_INIT;
    CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
};

constexpr uintptr_t NB_SEAUX = 64;

// Plain static data, initialised before any code runs: nothing to build or
// destroy around DllMain.
Seau seaux[NB_SEAUX];

Seau &SeauDe(const std::atomic<uint32_t> &mot)
{
    const uintptr_t adresse = reinterpret_cast<uintptr_t>(&mot);
    return seaux[(adresse >> 2) % NB_SEAUX];
}

}  // namespace

void PlateformeWin32::AttendreChangement(const std::atomic<uint32_t> &mot, uint32_t attendu,
                                         uint32_t delaiMs)
{
    Seau &seau = SeauDe(mot);
    AcquireSRWLockExclusive(&seau.verrou);
    if (mot.load() == attendu)
        SleepConditionVariableSRW(&seau.condition, &seau.verrou, delaiMs, 0);
    ReleaseSRWLockExclusive(&seau.verrou);
}

void PlateformeWin32::ReveillerAttente(const std::atomic<uint32_t> &mot)
{
    Seau &seau = SeauDe(mot);
    AcquireSRWLockExclusive(&seau.verrou);
    ReleaseSRWLockExclusive(&seau.verrou);
    WakeAllConditionVariable(&seau.condition);
}

}  // namespace mirdo::win32
