// A lock held in plain storage with nothing to destroy, so that the table of
// channels stays usable after the static destructors have run (a std::mutex
// is not trivially destructible on every system). Zero-filled storage is an
// unlocked lock: a static Verrou is ready before any code runs.
#ifndef PILOTE_COMMUN_VERROU_H
#define PILOTE_COMMUN_VERROU_H

#include <cstddef>

namespace pilote_reel {

class Verrou {
public:
    void lock();
    bool try_lock();
    void unlock();

    // Room for the system's own lock (posix/verrou.cpp, win32/verrou.cpp).
    static constexpr size_t TAILLE = 64;

private:
    alignas(16) unsigned char etat_[TAILLE];
};

}  // namespace pilote_reel

#endif
