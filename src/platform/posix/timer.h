// The trace timers of the POSIX build: one thread of the layer's own per
// timer, calling its callback once a second.
#ifndef MIRDO_PLATFORM_POSIX_TIMER_H
#define MIRDO_PLATFORM_POSIX_TIMER_H

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/platform.h"

namespace mirdo::posix {

class Minuteries {
public:
    Minuteries() = default;
    Minuteries(const Minuteries &) = delete;
    Minuteries &operator=(const Minuteries &) = delete;

    uint32_t Demarrer(RappelTimer rappel);
    bool Arreter(uint32_t id);

    // Stops and joins the timers still running.
    void Vider();

    // fork: the table's lock is held across the fork (Preparer, then
    // ApresForkParent in the parent), so that the child inherits it free;
    // the child forgets every timer (ApresForkEnfant): their threads were
    // not copied into it, and joining them would wait for ever.
    void Preparer();
    void ApresForkParent();
    void ApresForkEnfant();

private:
    struct Minuterie {
        std::mutex verrou;
        std::condition_variable reveil;
        bool arret = false;
        std::thread fil;
    };

    static void Battre(Minuterie &m, RappelTimer rappel);
    static void Terminer(Minuterie &m);

    std::mutex verrou_;
    std::unordered_map<uint32_t, std::unique_ptr<Minuterie>> actives_;
    uint32_t prochain_ = 1;
};

}  // namespace mirdo::posix

#endif
