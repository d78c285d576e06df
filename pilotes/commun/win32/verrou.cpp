// The lock on Windows: a slim reader/writer lock taken exclusively; its
// initial state is all zeros and it has nothing to free.
#include <windows.h>

#include "verrou.h"

namespace pilote_reel {
namespace {

static_assert(sizeof(SRWLOCK) <= Verrou::TAILLE, "room for the lock");

SRWLOCK *Systeme(unsigned char *etat)
{
    return reinterpret_cast<SRWLOCK *>(etat);
}

}  // namespace

void Verrou::lock()
{
    AcquireSRWLockExclusive(Systeme(etat_));
}

bool Verrou::try_lock()
{
    return TryAcquireSRWLockExclusive(Systeme(etat_)) != 0;
}

void Verrou::unlock()
{
    ReleaseSRWLockExclusive(Systeme(etat_));
}

}  // namespace pilote_reel
