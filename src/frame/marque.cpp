// The busy mark admits one guarded section at a time. It belongs to no thread
// and does not nest; the thread that took it is noted only so that the trace
// timer can tell a tick that arrives on that same thread (a driver pumping
// messages while the mark is held) and skip it instead of waiting for ever.
//
// A free mark is taken with one compare-and-exchange and given back with
// another: nothing else while no one waits. A caller that finds it held
// looks at it a few more times, yielding between looks (a section is usually
// shorter than a sleep and a wake-up), then queues and sleeps on the
// platform's wake-up; a waiter that asked for a handover first watches for it
// for a bounded time. As Go's sync.Mutex and musl's locks spin a little and
// then park, a driver call that holds the mark for seconds (ProConnect,
// ProSetExclusivity...) costs its waiters almost no processor time. Two
// modes share out the mark:
// - normally a release wakes the first of the queue, unless a waiter woken
//   earlier has not run yet (one wake-up in flight at a time, not one per
//   section); the woken waiter competes with running callers, which may take
//   a free mark at once, so the mark keeps changing hands without a sleep; a
//   woken waiter that loses goes back to the head of the queue;
// - a waiter that has waited longer than SEUIL_FAMINE turns the next release
//   into a handover: the mark passes, still held, to the head of the queue,
//   and newcomers cannot take it in between.
// Either way a receiver that sleeps is woken (one still watching its word
// sees the change without a wake-up). A sleeper also looks at the mark every
// ATTENTE_MARQUE_MS, keeping its place in the queue: nothing depends on a
// wake-up arriving.
#include "frame/marque.h"

#include <cstdio>
#include <cstdlib>

#include "frame/etat.h"
#include "platform/platform.h"

namespace mirdo {

std::atomic<bool> chaineEnCours{false};

namespace {

constexpr uint64_t NS_PAR_MS = 1000000;
constexpr uint64_t SEUIL_FAMINE = NS_PAR_MS;  // 1 ms

// The platform's clock, in nanoseconds, and its yield: the standard clocks
// and yield of the Win32 build come from a threads runtime the DLL does not
// link.
uint64_t Maintenant()
{
    return plateforme().InstantNs();
}

void Ceder()
{
    plateforme().Ceder();
}
constexpr int TOURS_ARRIVEE = 4;

// The bits of the mark's word.
constexpr uint32_t TENUE = 1;
constexpr uint32_t FILE_NON_VIDE = 2;
constexpr uint32_t REMISE_DIRECTE = 4;
constexpr uint32_t REVEIL = 8;

// A queued waiter's word: nothing told yet while it watches (EN_FILE) or
// sleeps (DORT); what a release told it (REVEILLE, REMIS). A release
// exchanges the word and wakes the waiter when it found DORT: a waiter
// changes EN_FILE to DORT before it sleeps, and does not sleep when the
// release came first, so a sleeping receiver is always woken and a watching
// one costs no system call. PRISE and ABANDON are what the waiter's own
// look at a re-check decided.
enum Sort : uint32_t { EN_FILE = 0, REVEILLE = 1, REMIS = 2, PRISE = 3, ABANDON = 4, DORT = 5 };

}  // namespace

// When a wait gives up: on the shutdown signal, past a deadline, or never.
struct MarqueOccupe::Limite {
    const std::atomic<bool> *arret;
    bool bornee;
    uint64_t echeance;  // ns of the platform's clock

    bool Atteinte() const
    {
        return (arret != nullptr && arret->load()) || (bornee && Maintenant() >= echeance);
    }
    // The next sleep: ATTENTE_MARQUE_MS, or less when the deadline is nearer.
    uint32_t Sommeil() const
    {
        if (!bornee)
            return ATTENTE_MARQUE_MS;
        const uint64_t maintenant = Maintenant();
        const uint64_t reste =
            echeance > maintenant ? (echeance - maintenant + NS_PAR_MS - 1) / NS_PAR_MS : 1;
        return reste < 1                   ? 1u
               : reste > ATTENTE_MARQUE_MS ? ATTENTE_MARQUE_MS
                                           : static_cast<uint32_t>(reste);
    }
};

// One queued waiter, on its own thread's stack for as long as it is queued.
struct MarqueOccupe::Attente {
    std::atomic<uint32_t> sort{EN_FILE};
    Attente *suivant = nullptr;
};

// The queue's lock: held for a few instructions, so a spin that yields is
// enough.
class MarqueOccupe::VerrouFile {
public:
    explicit VerrouFile(const MarqueOccupe &m) : verrou_(m.verrouFile_)
    {
        while (verrou_.exchange(true, std::memory_order_acquire))
            while (verrou_.load(std::memory_order_relaxed))
                Ceder();
    }
    ~VerrouFile() { verrou_.store(false, std::memory_order_release); }
    VerrouFile(const VerrouFile &) = delete;
    VerrouFile &operator=(const VerrouFile &) = delete;

private:
    std::atomic<bool> &verrou_;
};

void MarqueOccupe::NoterOccupant()
{
    occupant_.store(plateforme().IdentifiantFil(), std::memory_order_relaxed);
}

// Takes the mark when it is free and not being handed on.
bool MarqueOccupe::PrendreSiPermis()
{
    uint32_t v = mot_.load(std::memory_order_relaxed);
    while ((v & (TENUE | REMISE_DIRECTE)) == 0)
        if (mot_.compare_exchange_weak(v, v | TENUE, std::memory_order_acquire)) {
            NoterOccupant();
            return true;
        }
    return false;
}

// A newcomer looks at the mark a few times, yielding between looks, before
// it queues: short sections then pass from thread to thread without a queue
// (more looks than four made many threads slower: they all hammer the word).
bool MarqueOccupe::PrendreEnTournant()
{
    for (int i = 0; i < TOURS_ARRIVEE; ++i) {
        if (PrendreSiPermis())
            return true;
        Ceder();
    }
    return false;
}

// Queues `moi` (at the head for a waiter that already waited) while the mark
// is held; false when it is free by then. The queue bit is set by the same
// exchange that saw the mark held, so the release cannot miss the queue.
bool MarqueOccupe::Enfiler(Attente &moi, bool enTete, bool famine)
{
    VerrouFile verrou(*this);
    uint32_t v = mot_.load(std::memory_order_relaxed);
    do {
        if ((v & (TENUE | REMISE_DIRECTE)) == 0)
            return false;
    } while (!mot_.compare_exchange_weak(v, v | FILE_NON_VIDE | (famine ? REMISE_DIRECTE : 0),
                                         std::memory_order_relaxed));
    if (tete_ == nullptr) {
        tete_ = queue_ = &moi;
    } else if (enTete) {
        moi.suivant = tete_;
        tete_ = &moi;
    } else {
        queue_->suivant = &moi;
        queue_ = &moi;
    }
    return true;
}

// Under the queue's lock: unlinks a waiter that gave up or took the mark at
// a re-check.
void MarqueOccupe::Retirer(Attente &moi)
{
    Attente *precedent = nullptr;
    for (Attente *a = tete_; a != nullptr; precedent = a, a = a->suivant) {
        if (a != &moi)
            continue;
        (precedent == nullptr ? tete_ : precedent->suivant) = a->suivant;
        if (queue_ == a)
            queue_ = precedent;
        break;
    }
    if (tete_ == nullptr)
        mot_.fetch_and(~(FILE_NON_VIDE | REMISE_DIRECTE), std::memory_order_relaxed);
}

// Waits, queued, until a release tells the waiter something (REVEILLE,
// REMIS), or its own look at a re-check takes the mark (PRISE) or gives up
// (ABANDON). A waiter that asked for a handover (`veiller`) first watches its
// own word for a bounded time, yielding: the handover usually comes sooner
// than a sleep and a wake-up would take, and the mark stays held meanwhile.
// Others sleep at once: while a woken waiter is on its way the running
// threads pass the mark with a single exchange each, and waking them sooner
// only moves the store from core to core more often. A waiter kept waiting
// too long asks for a handover at its re-checks.
uint32_t MarqueOccupe::Dormir(Attente &moi, bool veiller, uint64_t arrivee, const Limite &limite)
{
    const uint64_t finVeille = Maintenant() + VEILLE_AVANT_SOMMEIL_US * 1000ull;
    while (veiller && moi.sort.load(std::memory_order_relaxed) == EN_FILE &&
           Maintenant() < finVeille)
        Ceder();
    for (;;) {
        uint32_t sort = EN_FILE;
        // The limit is looked at after the word says DORT: a shutdown signal
        // either sees the sleeper or is seen by it.
        if ((moi.sort.compare_exchange_strong(sort, DORT) || sort == DORT) && !limite.Atteinte())
            plateforme().AttendreChangement(moi.sort, DORT, limite.Sommeil());
        VerrouFile verrou(*this);  // also waits until a releaser is done with `moi`
        sort = moi.sort.load(std::memory_order_acquire);
        if (sort == REVEILLE || sort == REMIS)
            return sort;
        if (limite.Atteinte()) {
            Retirer(moi);
            return ABANDON;
        }
        // A free mark with no woken waiter on its way is had by whoever looks
        // (a wake-up lost); otherwise the waiter keeps its place in the queue.
        uint32_t v = mot_.load(std::memory_order_relaxed);
        if ((v & (TENUE | REMISE_DIRECTE | REVEIL)) == 0 && PrendreSiPermis()) {
            Retirer(moi);
            return PRISE;
        }
        if (Maintenant() - arrivee >= SEUIL_FAMINE)
            while ((v & (TENUE | REMISE_DIRECTE)) == TENUE &&
                   !mot_.compare_exchange_weak(v, v | REMISE_DIRECTE, std::memory_order_relaxed)) {
            }
    }
}

bool MarqueOccupe::Attendre(const Limite &limite)
{
    const uint64_t arrivee = Maintenant();
    if (PrendreEnTournant())
        return true;
    bool dejaAttendu = false;
    for (;;) {
        if (PrendreSiPermis())
            return true;
        if (limite.Atteinte())
            return false;
        Attente moi;
        const bool famine = Maintenant() - arrivee >= SEUIL_FAMINE;
        if (!Enfiler(moi, dejaAttendu, famine))
            continue;
        dejaAttendu = true;
        switch (Dormir(moi, famine, arrivee, limite)) {
        case REMIS: NoterOccupant(); return true;
        case PRISE: return true;
        case ABANDON: return false;
        default:
            // Woken: the next release may wake another waiter.
            mot_.fetch_and(~REVEIL, std::memory_order_relaxed);
            break;
        }
    }
}

// While a woken waiter is on its way, a release only frees the mark; answers
// false when the release has more to do.
bool MarqueOccupe::RendreSansReveil()
{
    uint32_t v = mot_.load(std::memory_order_relaxed);
    while ((v & (REVEIL | REMISE_DIRECTE)) == REVEIL)
        if (mot_.compare_exchange_weak(v, v & ~TENUE, std::memory_order_release,
                                       std::memory_order_relaxed))
            return true;
    return false;
}

// A release that finds waiters queued: the first of the queue leaves it and
// is woken, handed the mark when a handover was asked for.
void MarqueOccupe::RendreAvecFile()
{
    if (RendreSansReveil())
        return;
    VerrouFile verrou(*this);
    Attente *premier = tete_;
    if (premier == nullptr) {
        mot_.fetch_and(~(TENUE | FILE_NON_VIDE | REMISE_DIRECTE), std::memory_order_release);
        return;
    }
    tete_ = premier->suivant;
    if (tete_ == nullptr)
        queue_ = nullptr;
    const uint32_t fileVidee = tete_ == nullptr ? FILE_NON_VIDE : 0;
    uint32_t avant = EN_FILE;
    if (mot_.load(std::memory_order_relaxed) & REMISE_DIRECTE) {
        // One handover per request: the next waiter kept too long asks again.
        mot_.fetch_and(~(fileVidee | REMISE_DIRECTE), std::memory_order_relaxed);
        avant = premier->sort.exchange(REMIS, std::memory_order_acq_rel);
    } else {
        mot_.fetch_or(REVEIL, std::memory_order_relaxed);
        mot_.fetch_and(~(TENUE | fileVidee), std::memory_order_release);
        avant = premier->sort.exchange(REVEILLE, std::memory_order_acq_rel);
    }
    if (avant == DORT)
        plateforme().ReveillerAttente(premier->sort);
}

void MarqueOccupe::Prendre()
{
    uint32_t libre = 0;
    if (mot_.compare_exchange_strong(libre, TENUE, std::memory_order_acquire))
        NoterOccupant();
    else
        Attendre(Limite{nullptr, false, 0});
}

bool MarqueOccupe::PrendreAuPlus(uint32_t delaiMs)
{
    uint32_t libre = 0;
    if (mot_.compare_exchange_strong(libre, TENUE, std::memory_order_acquire)) {
        NoterOccupant();
        return true;
    }
    return Attendre(Limite{nullptr, true, Maintenant() + delaiMs * NS_PAR_MS});
}

bool MarqueOccupe::PrendreSaufArret()
{
    uint32_t libre = 0;
    if (mot_.compare_exchange_strong(libre, TENUE, std::memory_order_acquire)) {
        NoterOccupant();
        return true;
    }
    return Attendre(Limite{&arret_, false, 0});
}

void MarqueOccupe::Rendre()
{
    occupant_.store(0, std::memory_order_relaxed);
    uint32_t tenue = TENUE;
    if (!mot_.compare_exchange_strong(tenue, 0, std::memory_order_release,
                                      std::memory_order_relaxed))
        RendreAvecFile();
}

void MarqueOccupe::SignalerArret()
{
    arret_.store(true);
    VerrouFile verrou(*this);
    for (Attente *a = tete_; a != nullptr; a = a->suivant)
        if (a->sort.load() == DORT)
            plateforme().ReveillerAttente(a->sort);
}

bool MarqueOccupe::Tenue() const
{
    return (mot_.load(std::memory_order_relaxed) & TENUE) != 0;
}

bool MarqueOccupe::TenueParCeFil() const
{
    return (mot_.load() & TENUE) != 0 &&
           occupant_.load(std::memory_order_relaxed) == plateforme().IdentifiantFil();
}

uint32_t MarqueOccupe::AttentesEnFile() const
{
    VerrouFile verrou(*this);
    uint32_t n = 0;
    for (const Attente *a = tete_; a != nullptr; a = a->suivant)
        ++n;
    return n;
}

bool MarqueOccupe::Neuve() const
{
    VerrouFile verrou(*this);
    return mot_.load() == 0 && occupant_.load() == 0 && !arret_.load() && tete_ == nullptr;
}

void AttendreLibre()
{
    etat.occupe.Prendre();
}

bool AttendreLibreAuPlus(uint32_t delaiMs)
{
    return etat.occupe.PrendreAuPlus(delaiMs);
}

bool AttendreLibreSaufArret()
{
    return etat.occupe.PrendreSaufArret();
}

void SignalerArret()
{
    etat.occupe.SignalerArret();
}

void SortirAPI()
{
    etat.occupe.Rendre();
}

bool MarqueTenueParCeFil()
{
    return etat.occupe.TenueParCeFil();
}

bool MarqueTenue()
{
    return etat.occupe.Tenue();
}

#ifndef NDEBUG
void VerifierGarde(const char *fichier, int ligne)
{
    if (MarqueTenue() || chaineEnCours.load(std::memory_order_relaxed))
        return;
    std::fprintf(stderr, "%s:%d: record accessed outside a guarded section\n", fichier, ligne);
    std::abort();
}
#endif

}  // namespace mirdo
