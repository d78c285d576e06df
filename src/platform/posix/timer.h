// The trace timers of the POSIX build: one thread of the layer's own per
// timer, calling its callback once a second.
//
// Threads, locks and records are the system's own (pthread) and blocks of
// the C library's heap: each failure is an answer, never an exception,
// which a C client that brought the C++ runtime in with the library could
// not survive once memory is short.
#ifndef MIRDO_PLATFORM_POSIX_TIMER_H
#define MIRDO_PLATFORM_POSIX_TIMER_H

#include <pthread.h>

#include <cstdint>

#include "platform/platform.h"

namespace mirdo::posix {

class Minuteries {
public:
    // A running timer (timer.cpp): its thread, its stop flag and the lock
    // and condition its thread waits on.
    struct Minuterie;

    Minuteries() = default;
    Minuteries(const Minuteries &) = delete;
    Minuteries &operator=(const Minuteries &) = delete;

    uint32_t Demarrer(RappelTimer rappel);
    bool Arreter(uint32_t id);

    // Stops and joins the timers still running, and gives the table back.
    void Vider();

    // fork: the table's lock is held across the fork (Preparer, then
    // ApresForkParent in the parent), so that the child inherits it free;
    // the child forgets every timer (ApresForkEnfant): their threads were
    // not copied into it, and joining them would wait for ever.
    void Preparer();
    void ApresForkParent();
    void ApresForkEnfant();

private:
    struct Active {
        uint32_t id;
        Minuterie *minuterie;
    };

    // Takes the active timer `id` out of the table; null when there is none.
    Minuterie *Retirer(uint32_t id);
    // Room for one timer more in the table; false when memory runs out.
    bool Agrandir();

    pthread_mutex_t verrou_ = PTHREAD_MUTEX_INITIALIZER;
    // The active timers, in a block from realloc that grows by doubling.
    Active *actives_ = nullptr;
    uint32_t nombre_ = 0, capacite_ = 0;
    uint32_t prochain_ = 1;
};

}  // namespace mirdo::posix

#endif
