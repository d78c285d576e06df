// The busy mark admits one guarded section at a time. It belongs to no thread
// and does not nest; the thread that took it is noted only so that the trace
// timer can tell a tick that arrives on that same thread (a driver pumping
// messages while the mark is held) and skip it instead of waiting for ever.
//
// A free mark is taken with one compare-and-exchange and given back with
// another: nothing else while no one waits. A caller that finds it held
// queues and sleeps on the platform's wake-up. Two modes share out the mark:
// - normally a release wakes the first of the queue, unless a waiter woken
//   earlier has not run yet (one wake-up in flight at a time, not one per
//   section); the woken waiter competes with running callers, which may take
//   a free mark at once, so the mark keeps changing hands without a sleep;
// - a waiter that has waited longer than SEUIL_FAMINE goes back to the head
//   of the queue and turns the next release to a handover: the mark passes
//   to it still held, and newcomers cannot take it in between. The receiver
//   is awake (it waits by yielding, not sleeping), so the handover costs no
//   wake-up; each thread that waits too long gets its turn in queue order.
// A sleeper still looks again every ATTENTE_MS: nothing depends on a wake-up
// arriving.
#include "frame/marque.h"

#include <cstdio>
#include <cstdlib>

#include "frame/etat.h"
#include "platform/platform.h"

namespace mirdo {

namespace {

constexpr uint32_t ATTENTE_MS = 50;
constexpr uint64_t SEUIL_FAMINE = 1000000;  // ns: 1 ms
constexpr int TOURS_AVANT_SOMMEIL = 4;

// The bits of etat.occupe. REMISE_DIRECTE is only ever set while the mark
// is held; REVEIL while a woken waiter has not looked at the mark yet.
constexpr uint32_t TENUE = 1;
constexpr uint32_t FILE_NON_VIDE = 2;
constexpr uint32_t REMISE_DIRECTE = 4;
constexpr uint32_t REVEIL = 8;

// The platform's clock, in nanoseconds: the standard clocks and yield of the
// Win32 build come from a threads runtime the DLL does not link.
uint64_t Maintenant()
{
    return plateforme().InstantNs();
}

// What a queued waiter was told: still queued, woken to compete, or handed
// the mark.
enum Sort : uint32_t { EN_FILE = 0, REVEILLE = 1, REMIS = 2 };

// One sleeping waiter, on its own thread's stack for as long as it is queued.
struct Attente {
    std::atomic<uint32_t> sort{EN_FILE};
    Attente *suivant = nullptr;
    bool eveille = false;  // waits by yielding: a handover needs no wake-up
};

// The queue of sleepers, under a lock held only to link or unlink an entry
// and to wake one: a few instructions, so a spin that yields is enough.
struct FileAttente {
    std::atomic<bool> verrou{false};
    Attente *tete = nullptr;
    Attente *queue = nullptr;
};

FileAttente file;

class VerrouFile {
public:
    VerrouFile()
    {
        while (file.verrou.exchange(true, std::memory_order_acquire))
            while (file.verrou.load(std::memory_order_relaxed))
                plateforme().Ceder();
    }
    ~VerrouFile() { file.verrou.store(false, std::memory_order_release); }
    VerrouFile(const VerrouFile &) = delete;
    VerrouFile &operator=(const VerrouFile &) = delete;
};

void NoterOccupant()
{
    etat.filOccupant.store(plateforme().IdentifiantFil(), std::memory_order_relaxed);
}

// The uncontended path: the mark free, no one queued.
bool PrendreMarque()
{
    uint32_t libre = 0;
    if (!etat.occupe.compare_exchange_strong(libre, TENUE, std::memory_order_acquire))
        return false;
    NoterOccupant();
    return true;
}

// Takes the mark when it is free and not being handed on.
bool PrendreSiPermis()
{
    uint32_t v = etat.occupe.load(std::memory_order_relaxed);
    while ((v & (TENUE | REMISE_DIRECTE)) == 0)
        if (etat.occupe.compare_exchange_weak(v, v | TENUE, std::memory_order_acquire)) {
            NoterOccupant();
            return true;
        }
    return false;
}

// Queues `moi` (at the head for a waiter that already waited) while the mark
// is held; false when it is free by then. The queue bit is set by the same
// exchange that saw the mark held, so the release cannot miss the queue.
bool Enfiler(Attente &moi, bool enTete, bool famine)
{
    moi.eveille = famine;
    VerrouFile verrou;
    uint32_t v = etat.occupe.load(std::memory_order_relaxed);
    do {
        if ((v & (TENUE | REMISE_DIRECTE)) == 0)
            return false;
    } while (!etat.occupe.compare_exchange_weak(
        v, v | FILE_NON_VIDE | (famine ? REMISE_DIRECTE : 0), std::memory_order_relaxed));
    if (file.tete == nullptr) {
        file.tete = file.queue = &moi;
    } else if (enTete) {
        moi.suivant = file.tete;
        file.tete = &moi;
    } else {
        file.queue->suivant = &moi;
        file.queue = &moi;
    }
    return true;
}

// Under the queue's lock: unlinks a waiter that gave up or timed out.
void Retirer(Attente &moi)
{
    Attente *precedent = nullptr;
    for (Attente *a = file.tete; a != nullptr; precedent = a, a = a->suivant) {
        if (a != &moi)
            continue;
        (precedent == nullptr ? file.tete : precedent->suivant) = a->suivant;
        if (file.queue == a)
            file.queue = precedent;
        break;
    }
    if (file.tete == nullptr)
        etat.occupe.fetch_and(~(FILE_NON_VIDE | REMISE_DIRECTE), std::memory_order_relaxed);
}

// Sleeps once, queued; answers what the waiter was told, EN_FILE when it
// timed out and left the queue.
uint32_t Dormir(Attente &moi)
{
    if (moi.eveille) {
        const uint64_t limite = Maintenant() + ATTENTE_MS * 1000000ull;
        while (moi.sort.load(std::memory_order_relaxed) == EN_FILE && Maintenant() < limite)
            plateforme().Ceder();
    } else {
        plateforme().AttendreChangement(moi.sort, EN_FILE, ATTENTE_MS);
    }
    VerrouFile verrou;  // also waits until the releaser is done with `moi`
    const uint32_t sort = moi.sort.load(std::memory_order_acquire);
    if (sort == EN_FILE)
        Retirer(moi);
    return sort;
}

// The contended path. `abandon()` is asked before each sleep: true gives up.
// A section is usually shorter than a sleep and a wake-up: before queueing,
// a newcomer looks at the mark a few times, so that short sections pass
// from thread to thread without a system call.
bool PrendreEnTournant()
{
    for (int i = 0; i < TOURS_AVANT_SOMMEIL; ++i) {
        if (PrendreSiPermis())
            return true;
        plateforme().Ceder();
    }
    return false;
}

template <typename Abandon>
bool Attendre(Abandon abandon)
{
    const uint64_t arrivee = Maintenant();
    if (PrendreEnTournant())
        return true;
    bool dejaAttendu = false;
    for (;;) {
        if (PrendreSiPermis())
            return true;
        if (abandon())
            return false;
        Attente moi;
        if (!Enfiler(moi, dejaAttendu, Maintenant() - arrivee >= SEUIL_FAMINE))
            continue;
        dejaAttendu = true;
        const uint32_t sort = Dormir(moi);
        if (sort == REMIS) {
            NoterOccupant();
            return true;
        }
        // Woken: the next release may wake another waiter.
        if (sort == REVEILLE)
            etat.occupe.fetch_and(~REVEIL, std::memory_order_relaxed);
    }
}

// While a woken waiter is on its way, a release only frees the mark; answers
// false when the release has more to do.
bool RendreSansReveil()
{
    uint32_t v = etat.occupe.load(std::memory_order_relaxed);
    while ((v & (REVEIL | REMISE_DIRECTE)) == REVEIL)
        if (etat.occupe.compare_exchange_weak(v, v & ~TENUE, std::memory_order_release,
                                              std::memory_order_relaxed))
            return true;
    return false;
}

// A release that finds waiters queued: the first of the queue leaves it and
// is woken, or handed the mark when it asked for a handover.
void RendreAvecFile()
{
    if (RendreSansReveil())
        return;
    VerrouFile verrou;
    Attente *premier = file.tete;
    if (premier == nullptr) {
        etat.occupe.fetch_and(~(TENUE | FILE_NON_VIDE | REMISE_DIRECTE), std::memory_order_release);
        return;
    }
    file.tete = premier->suivant;
    if (file.tete == nullptr)
        file.queue = nullptr;
    const uint32_t fileVidee = file.tete == nullptr ? FILE_NON_VIDE : 0;
    const bool eveille = premier->eveille;
    if (etat.occupe.load(std::memory_order_relaxed) & REMISE_DIRECTE) {
        // One handover per request: the next waiter kept too long asks again.
        etat.occupe.fetch_and(~(fileVidee | REMISE_DIRECTE), std::memory_order_relaxed);
        premier->sort.store(REMIS, std::memory_order_release);
    } else {
        etat.occupe.fetch_or(REVEIL, std::memory_order_relaxed);
        etat.occupe.fetch_and(~(TENUE | fileVidee), std::memory_order_release);
        premier->sort.store(REVEILLE, std::memory_order_release);
    }
    if (!eveille)
        plateforme().ReveillerAttente(premier->sort);
}

}  // namespace

void AttendreLibre()
{
    if (!PrendreMarque())
        Attendre([] { return false; });
}

bool AttendreLibreAuPlus(uint32_t delaiMs)
{
    if (PrendreMarque())
        return true;
    const uint64_t limite = Maintenant() + delaiMs * 1000000ull;
    return Attendre([limite] { return Maintenant() >= limite; });
}

bool AttendreLibreSaufArret()
{
    if (PrendreMarque())
        return true;
    return Attendre([] { return etat.arretEnCours.load(); });
}

void SignalerArret()
{
    etat.arretEnCours.store(true);
}

void SortirAPI()
{
    etat.filOccupant.store(0, std::memory_order_relaxed);
    uint32_t tenue = TENUE;
    if (!etat.occupe.compare_exchange_strong(tenue, 0, std::memory_order_release,
                                             std::memory_order_relaxed))
        RendreAvecFile();
}

bool MarqueTenueParCeFil()
{
    return (etat.occupe.load() & TENUE) != 0 &&
           etat.filOccupant.load(std::memory_order_relaxed) == plateforme().IdentifiantFil();
}

bool MarqueTenue()
{
    return (etat.occupe.load(std::memory_order_relaxed) & TENUE) != 0;
}

#ifndef NDEBUG
void VerifierGarde(const char *fichier, int ligne)
{
    if (MarqueTenue() || etat.chaineEnCours.load(std::memory_order_relaxed))
        return;
    std::fprintf(stderr, "%s:%d: record accessed outside a guarded section\n", fichier, ligne);
    std::abort();
}
#endif

}  // namespace mirdo
