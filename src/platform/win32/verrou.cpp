// The lock of the Win32 build: a slim reader/writer lock taken exclusively
// (kernel32 since Vista); its initial state is all zeros and it has nothing
// to free.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/verrou.h"

namespace mirdo {

namespace {

static_assert(sizeof(SRWLOCK) <= Verrou::TAILLE && alignof(SRWLOCK) <= 8, "room for the lock");

SRWLOCK *Systeme(unsigned char *etat)
{
    return reinterpret_cast<SRWLOCK *>(etat);
}

}  // namespace

void Verrou::lock()
{
    AcquireSRWLockExclusive(Systeme(etat_));
}

void Verrou::unlock()
{
    ReleaseSRWLockExclusive(Systeme(etat_));
}

}  // namespace mirdo
