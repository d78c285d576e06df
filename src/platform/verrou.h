// The locks of the core, from the system itself: a slim reader/writer lock
// on Win32, a pthread mutex on POSIX (verrou.cpp of each platform folder).
//
// Not std::mutex: on the Win32 build the standard one is a POSIX-threads
// runtime linked into the DLL, which takes a thread-local slot of the process
// at each load and never gives it back (docs/decisions.md). Like the
// standard ones they serve std::lock_guard.
//
// Each lock lives in plain storage whose zero state is unlocked: a static
// lock is ready before any code runs (constant initialisation), and has
// nothing to destroy, so it stays usable after the static destructors, at
// the unload.
#ifndef MIRDO_PLATFORM_VERROU_H
#define MIRDO_PLATFORM_VERROU_H

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace mirdo {

class Verrou {
public:
    constexpr Verrou() : etat_{} {}
    Verrou(const Verrou &) = delete;
    Verrou &operator=(const Verrou &) = delete;

    void lock();
    void unlock();

    // Room for the system's own lock, checked by each platform's verrou.cpp.
    static constexpr size_t TAILLE = 48;

private:
    alignas(8) unsigned char etat_[TAILLE];
};

// A lock its holder may take again (platform/verrou.cpp): each lock() of the
// holder needs its unlock(), and the last one lets the others in.
class VerrouRecursif {
public:
    constexpr VerrouRecursif() = default;
    VerrouRecursif(const VerrouRecursif &) = delete;
    VerrouRecursif &operator=(const VerrouRecursif &) = delete;

    void lock();
    void unlock();

private:
    Verrou verrou_;
    // The holder's thread (Plateforme::IdentifiantFil), 0 when free: only the
    // holder writes it, so a thread that reads its own identifier there is
    // the holder.
    std::atomic<uint32_t> detenteur_{0};
    uint32_t profondeur_ = 0;  // the holder's alone
};

}  // namespace mirdo

#endif
