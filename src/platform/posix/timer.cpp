// The trace timers of the POSIX build.
//
// Each timer thread waits on a condition variable until its next tick or
// its stop flag, so that Arreter returns at once instead of after the
// current second.
#include <chrono>
#include <new>
#include <system_error>

#include "platform/posix/plateforme_posix.h"
#include "platform/posix/timer.h"

namespace mirdo::posix {

void Minuteries::Battre(Minuterie &m, RappelTimer rappel)
{
    // Ticks are counted from the start, so that a slow callback does not
    // make the later ticks drift.
    auto prochain = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> verrou(m.verrou);
    for (;;) {
        prochain += std::chrono::seconds(1);
        if (m.reveil.wait_until(verrou, prochain, [&m] { return m.arret; }))
            return;
        verrou.unlock();
        rappel();
        verrou.lock();
    }
}

void Minuteries::Terminer(Minuterie &m)
{
    {
        std::lock_guard<std::mutex> garde(m.verrou);
        m.arret = true;
    }
    m.reveil.notify_one();
    m.fil.join();
}

// Every allocation (the timer's record, its place in the table, the
// thread's own state) may fail: the answer is then 0, nothing left behind,
// never an exception out of the platform.
uint32_t Minuteries::Demarrer(RappelTimer rappel)
{
    if (rappel == nullptr)
        return 0;
    std::unique_ptr<Minuterie> m(new (std::nothrow) Minuterie());
    if (m == nullptr)
        return 0;
    try {
        m->fil = std::thread(Battre, std::ref(*m), rappel);
    } catch (...) {
        return 0;  // no thread to be had
    }
    try {
        std::lock_guard<std::mutex> garde(verrou_);
        // Room first: the insertion then cannot rehash, and a failure to
        // allocate its node comes before the record is moved into it.
        actives_.reserve(actives_.size() + 1);
        uint32_t id = prochain_++;
        if (id == 0)
            id = prochain_++;  // 0 is the failure answer
        actives_.emplace(id, std::move(m));
        return id;
    } catch (...) {
        // No room in the table: the thread started is stopped again.
        Terminer(*m);  // still held by m: nothing was moved
        return 0;
    }
}

bool Minuteries::Arreter(uint32_t id)
{
    std::unique_ptr<Minuterie> m;
    {
        std::lock_guard<std::mutex> garde(verrou_);
        auto it = actives_.find(id);
        if (it == actives_.end())
            return false;
        m = std::move(it->second);
        actives_.erase(it);
    }
    // Joined outside the table's lock: a callback starting another timer
    // meanwhile must not wait for us.
    Terminer(*m);
    return true;
}

void Minuteries::Vider()
{
    std::unordered_map<uint32_t, std::unique_ptr<Minuterie>> restantes;
    {
        std::lock_guard<std::mutex> garde(verrou_);
        restantes.swap(actives_);
    }
    for (auto &[id, m] : restantes)
        Terminer(*m);
}

}  // namespace mirdo::posix

namespace mirdo::posix {

void Minuteries::Preparer()
{
    verrou_.lock();
}

void Minuteries::ApresForkParent()
{
    verrou_.unlock();
}

// Each timer's record is left as it is, never destroyed: its thread object
// names a thread of the parent, and its lock and condition variable may
// have been in use there. The child's stop of such a timer answers false.
void Minuteries::ApresForkEnfant()
{
    for (auto &[id, m] : actives_)
        (void)m.release();
    actives_.clear();
    verrou_.unlock();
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
