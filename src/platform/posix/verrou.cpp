// The lock of the POSIX build: a pthread mutex, whose static initialiser is
// all zeros (glibc), never destroyed.
#include <pthread.h>

#include "platform/verrou.h"

namespace mirdo {

namespace {

static_assert(sizeof(pthread_mutex_t) <= Verrou::TAILLE && alignof(pthread_mutex_t) <= 8,
              "room for the mutex");

pthread_mutex_t *Systeme(unsigned char *etat)
{
    return reinterpret_cast<pthread_mutex_t *>(etat);
}

}  // namespace

void Verrou::lock()
{
    pthread_mutex_lock(Systeme(etat_));
}

void Verrou::unlock()
{
    pthread_mutex_unlock(Systeme(etat_));
}

}  // namespace mirdo
