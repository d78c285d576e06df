// The busy mark: one guarded section at a time, across every thread.
//
// MarqueOccupe is the mark as a self-contained type: its word, the queue of
// its sleeping waiters and the thread that holds it. The library has one,
// the field `occupe` of the state record (frame/etat.h); the free functions
// below work on that one, under the names every layer calls. Tests build
// instances of their own.
#ifndef MIRDO_FRAME_MARQUE_H
#define MIRDO_FRAME_MARQUE_H

#include <atomic>
#include <cstdint>

namespace mirdo {

// At process detach a thread stopped by the system may hold the busy mark for
// ever: the shutdown gives up on the steps that need it after this long.
constexpr uint32_t ATTENTE_ARRET_MS = 5000;

// A waiter sleeping on the mark looks at it again at least this often,
// whether or not a wake-up arrives.
constexpr uint32_t ATTENTE_MARQUE_MS = 50;

// How long a waiter that asked for a handover watches for it, yielding,
// before it sleeps: a guarded section is usually far shorter than a sleep
// and a wake-up, and a driver call that holds the mark for seconds costs a
// waiter this once per queueing.
constexpr uint32_t VEILLE_AVANT_SOMMEIL_US = 200;

class MarqueOccupe {
public:
    MarqueOccupe() = default;
    MarqueOccupe(const MarqueOccupe &) = delete;
    MarqueOccupe &operator=(const MarqueOccupe &) = delete;

    // Takes the mark: one compare-and-exchange when it is free; otherwise the
    // caller looks at it a few times, then queues and sleeps (after watching
    // for its turn for VEILLE_AVANT_SOMMEIL_US when it has waited too long)
    // until a release wakes it or ATTENTE_MARQUE_MS pass, and looks again;
    // without limit.
    void Prendre();
    // As Prendre, but gives up after about `delaiMs` milliseconds. Answers
    // true when the mark was taken.
    bool PrendreAuPlus(uint32_t delaiMs);
    // As Prendre, but gives up once SignalerArret has been called. Answers
    // true when the mark was taken.
    bool PrendreSaufArret();
    // Releases the mark. A waiter kept waiting too long (more than 1 ms) is
    // handed the mark still held, in queue order; otherwise the first
    // waiter is woken to compete for it. Either way a receiver that sleeps
    // is woken.
    void Rendre();

    // Waits that can give up on the shutdown (PrendreSaufArret) do, now and
    // from then on: the sleeping ones are woken.
    void SignalerArret();
    bool ArretSignale() const { return arret_.load(); }

    // True while some section holds the mark.
    bool Tenue() const;
    // True while the mark is held by a section running on the calling thread.
    bool TenueParCeFil() const;
    // How many threads sleep in the mark's queue.
    uint32_t AttentesEnFile() const;
    // True as at construction: free, no one queued, no shutdown signalled.
    bool Neuve() const;

private:
    struct Attente;
    struct Limite;
    class VerrouFile;

    void NoterOccupant();
    bool PrendreSiPermis();
    bool PrendreEnTournant();
    bool Enfiler(Attente &moi, bool enTete, bool famine);
    void Retirer(Attente &moi);
    uint32_t Dormir(Attente &moi, bool veiller, uint64_t arrivee, const Limite &limite);
    bool Attendre(const Limite &limite);
    bool RendreSansReveil();
    void RendreAvecFile();

    // Bit 0 the mark held, bit 1 waiters queued, bit 2 a handover asked for
    // (only while held), bit 3 a woken waiter on its way; 0 or 1 while no one
    // waits. 32 bits, the width of the platform's wake-up word.
    std::atomic<uint32_t> mot_{0};
    // The thread that took the mark last, 0 while it is free: lets the trace
    // timer skip a tick that arrives on the thread holding the mark.
    std::atomic<uint32_t> occupant_{0};
    // Set by SignalerArret.
    std::atomic<bool> arret_{false};
    // The queue of sleepers, each entry on its own thread's stack, under a
    // lock held only to link, unlink or wake an entry.
    mutable std::atomic<bool> verrouFile_{false};
    Attente *tete_ = nullptr;
    Attente *queue_ = nullptr;
};

// The library's mark (etat.occupe), under the names of the entry guard:
// AttendreLibre takes it (MarqueOccupe::Prendre), SortirAPI releases it.
void AttendreLibre();
// The shutdown chain's wait, when a thread stopped by the system may hold
// the mark.
bool AttendreLibreAuPlus(uint32_t delaiMs);
// The trace timer's wait, which the unload waits for.
bool AttendreLibreSaufArret();
// Marks the library as being unloaded: waits that can give up, do.
void SignalerArret();
void SortirAPI();
bool MarqueTenueParCeFil();
bool MarqueTenue();

// The init chain works on the store without the mark while calls on other
// threads wait for it on the init lock: src/cycle/demarrage.cpp sets this
// around each chain (and its lock-free path reads it), and the debug check
// below admits the record accessors while it is set. False whenever no
// chain runs.
extern std::atomic<bool> chaineEnCours;

// The record accessors run only inside a guarded section or inside the init
// chain (which other calls wait for on the init lock). Debug builds check it
// at every accessor, as a database asserts that its mutex is held; tests that
// drive the store from inside take the mark as a call would.
#ifdef NDEBUG
#define MIRDO_EXIGER_GARDE() ((void)0)
#else
#define MIRDO_EXIGER_GARDE()                 MIRDO_VERIFIER_GARDE(__FILE__, __LINE__)
#define MIRDO_VERIFIER_GARDE(fichier, ligne) ::mirdo::VerifierGarde(fichier, ligne)
void VerifierGarde(const char *fichier, int ligne);
#endif

}  // namespace mirdo

#endif
