// The trace timers of the POSIX build.
//
// Each timer thread waits on a condition variable of the monotonic clock
// until its next tick or its stop flag, so that Arreter returns at once
// instead of after the current second.
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>

#include "platform/posix/plateforme_posix.h"
#include "platform/posix/timer.h"

namespace mirdo::posix {

struct Minuteries::Minuterie {
    pthread_mutex_t verrou;
    pthread_cond_t reveil;
    bool arret;
    RappelTimer rappel;
    pthread_t fil;
};

namespace {

using Minuterie = Minuteries::Minuterie;

// Ticks are counted from the start, so that a slow callback does not make
// the later ticks drift.
void *Battre(void *argument)
{
    Minuterie &m = *static_cast<Minuterie *>(argument);
    timespec prochain;
    clock_gettime(CLOCK_MONOTONIC, &prochain);
    pthread_mutex_lock(&m.verrou);
    for (;;) {
        ++prochain.tv_sec;
        int attente = 0;
        while (!m.arret && attente != ETIMEDOUT)
            attente = pthread_cond_timedwait(&m.reveil, &m.verrou, &prochain);
        if (m.arret)
            break;
        pthread_mutex_unlock(&m.verrou);
        m.rappel();
        pthread_mutex_lock(&m.verrou);
    }
    pthread_mutex_unlock(&m.verrou);
    return nullptr;
}

// A timer's record with its lock and its condition of the monotonic clock;
// null when any of them cannot be had.
Minuterie *Nouvelle(RappelTimer rappel)
{
    void *bloc = std::malloc(sizeof(Minuterie));
    if (bloc == nullptr)
        return nullptr;
    Minuterie *m = new (bloc) Minuterie{};
    m->rappel = rappel;
    pthread_condattr_t attributs;
    bool pret = pthread_condattr_init(&attributs) == 0;
    if (pret) {
        pret = pthread_condattr_setclock(&attributs, CLOCK_MONOTONIC) == 0 &&
               pthread_cond_init(&m->reveil, &attributs) == 0;
        pthread_condattr_destroy(&attributs);
    }
    if (pret && pthread_mutex_init(&m->verrou, nullptr) == 0)
        return m;
    if (pret)
        pthread_cond_destroy(&m->reveil);
    std::free(m);
    return nullptr;
}

void Detruire(Minuterie *m)
{
    pthread_cond_destroy(&m->reveil);
    pthread_mutex_destroy(&m->verrou);
    std::free(m);
}

void Terminer(Minuterie *m)
{
    pthread_mutex_lock(&m->verrou);
    m->arret = true;
    pthread_cond_signal(&m->reveil);
    pthread_mutex_unlock(&m->verrou);
    pthread_join(m->fil, nullptr);
    Detruire(m);
}

}  // namespace

bool Minuteries::Agrandir()
{
    if (nombre_ < capacite_)
        return true;
    const uint32_t capacite = capacite_ == 0 ? 4 : 2 * capacite_;
    void *bloc = std::realloc(actives_, capacite * sizeof(Active));
    if (bloc == nullptr)
        return false;
    actives_ = static_cast<Active *>(bloc);
    capacite_ = capacite;
    return true;
}

// The record, the room in the table and the thread are had in that order,
// each failure undoing the steps before: the answer is then 0, nothing left
// behind.
uint32_t Minuteries::Demarrer(RappelTimer rappel)
{
    if (rappel == nullptr)
        return 0;
    Minuterie *m = Nouvelle(rappel);
    if (m == nullptr)
        return 0;
    pthread_mutex_lock(&verrou_);
    uint32_t id = 0;
    if (Agrandir() && pthread_create(&m->fil, nullptr, Battre, m) == 0) {
        id = prochain_++;
        if (id == 0)
            id = prochain_++;  // 0 is the failure answer
        actives_[nombre_++] = Active{id, m};
    }
    pthread_mutex_unlock(&verrou_);
    if (id == 0)
        Detruire(m);
    return id;
}

Minuteries::Minuterie *Minuteries::Retirer(uint32_t id)
{
    Minuterie *m = nullptr;
    pthread_mutex_lock(&verrou_);
    for (uint32_t i = 0; i < nombre_; ++i) {
        if (actives_[i].id == id) {
            m = actives_[i].minuterie;
            actives_[i] = actives_[--nombre_];
            break;
        }
    }
    pthread_mutex_unlock(&verrou_);
    return m;
}

bool Minuteries::Arreter(uint32_t id)
{
    Minuterie *m = id != 0 ? Retirer(id) : nullptr;
    if (m == nullptr)
        return false;
    // Joined outside the table's lock: a callback starting another timer
    // meanwhile must not wait for us.
    Terminer(m);
    return true;
}

void Minuteries::Vider()
{
    pthread_mutex_lock(&verrou_);
    Active *restantes = actives_;
    const uint32_t nombre = nombre_;
    actives_ = nullptr;
    nombre_ = capacite_ = 0;
    pthread_mutex_unlock(&verrou_);
    for (uint32_t i = 0; i < nombre; ++i)
        Terminer(restantes[i].minuterie);
    std::free(restantes);
}

void Minuteries::Preparer()
{
    pthread_mutex_lock(&verrou_);
}

void Minuteries::ApresForkParent()
{
    pthread_mutex_unlock(&verrou_);
}

// Each timer's record is left as it is, never destroyed: it names a thread
// of the parent, and its lock and condition variable may have been in use
// there. The child's stop of such a timer answers false.
void Minuteries::ApresForkEnfant()
{
    nombre_ = 0;
    pthread_mutex_unlock(&verrou_);
}

uint32_t PlateformePosix::DemarrerTimer(RappelTimer rappel)
{
    return minuteries_.Demarrer(rappel);
}

bool PlateformePosix::ArreterTimer(uint32_t id)
{
    return minuteries_.Arreter(id);
}

}  // namespace mirdo::posix
