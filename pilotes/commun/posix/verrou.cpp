// The lock on POSIX: a pthread mutex whose static initialiser is all zeros
// (glibc), never destroyed.
#include <pthread.h>

#include "verrou.h"

namespace pilote_reel {
namespace {

static_assert(sizeof(pthread_mutex_t) <= Verrou::TAILLE, "room for the mutex");

pthread_mutex_t *Systeme(unsigned char *etat)
{
    return reinterpret_cast<pthread_mutex_t *>(etat);
}

}  // namespace

void Verrou::lock()
{
    pthread_mutex_lock(Systeme(etat_));
}

bool Verrou::try_lock()
{
    return pthread_mutex_trylock(Systeme(etat_)) == 0;
}

void Verrou::unlock()
{
    pthread_mutex_unlock(Systeme(etat_));
}

}  // namespace pilote_reel
