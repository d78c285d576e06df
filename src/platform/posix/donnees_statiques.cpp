// The writable static data of the loaded objects, cached.
//
// The loader knows each object's segments (dl_iterate_phdr); the writable
// ones, less their PT_GNU_RELRO part, stay writable for as long as the object
// is loaded, unless the object itself changes the protection of its own
// static data with mprotect, which nothing of a C client does (docs/
// decisions.md). The cache holds them as address ranges, with the loader's
// counters of loads and unloads at the time it was built: each lookup first
// reads the counters (the loader's first object only, about 10 ns) and
// rebuilds the cache when an object came or went.
//
// Threads: the ranges are read without a lock, under a sequence number that
// a rebuild makes odd while it writes them (a seqlock, its ranges stored
// with release and read with acquire, which ThreadSanitizer follows); a
// lookup that sees the number odd or changed answers false, and the caller
// asks the kernel.
// One thread at a time rebuilds, the one that made the number odd; the
// others do not wait for it.
#include "platform/posix/donnees_statiques.h"

#include <link.h>
#include <pthread.h>

#include <atomic>
#include <cstddef>

namespace mirdo::posix {

namespace {

// More than enough for a C client: one or two ranges per object. Objects
// past it are not cached; their areas go to the kernel.
constexpr size_t CAPACITE = 512;

struct Plage {
    std::atomic<uintptr_t> debut{0};
    std::atomic<uintptr_t> fin{0};  // last byte
};

struct Cache {
    std::atomic<uint64_t> sequence{0};  // odd while being rebuilt
    std::atomic<unsigned long long> chargements{~0ull}, dechargements{~0ull};
    std::atomic<size_t> nombre{0};
    Plage plages[CAPACITE];
};

Cache cache;

struct Compteurs {
    unsigned long long chargements = 0;
    unsigned long long dechargements = 0;
};

int LireCompteurs(dl_phdr_info *info, size_t, void *donnees)
{
    auto *c = static_cast<Compteurs *>(donnees);
    c->chargements = info->dlpi_adds;
    c->dechargements = info->dlpi_subs;
    return 1;  // the first object is enough: every one carries the counters
}

Compteurs CompteursActuels()
{
    Compteurs c;
    dl_iterate_phdr(LireCompteurs, &c);
    return c;
}

void Ajouter(uintptr_t debut, uintptr_t fin, size_t &n)
{
    if (debut >= fin || n == CAPACITE)
        return;
    // Released: a reader that sees a new range sees the odd sequence number
    // stored before it.
    cache.plages[n].debut.store(debut, std::memory_order_release);
    cache.plages[n].fin.store(fin - 1, std::memory_order_release);
    ++n;
}

struct Collecte {
    size_t n = 0;
    Compteurs compteurs;
};

// Each writable loadable segment less its relocated part: the RELRO part
// opens the writable segment that holds it, but is cut out wherever it lies.
int CollecterObjet(dl_phdr_info *info, size_t, void *donnees)
{
    auto *collecte = static_cast<Collecte *>(donnees);
    collecte->compteurs = Compteurs{info->dlpi_adds, info->dlpi_subs};
    uintptr_t relroDebut = 0, relroFin = 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &p = info->dlpi_phdr[i];
        if (p.p_type == PT_GNU_RELRO) {
            relroDebut = info->dlpi_addr + p.p_vaddr;
            relroFin = relroDebut + p.p_memsz;
        }
    }
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &p = info->dlpi_phdr[i];
        if (p.p_type != PT_LOAD || (p.p_flags & PF_W) == 0)
            continue;
        const uintptr_t debut = info->dlpi_addr + p.p_vaddr;
        const uintptr_t fin = debut + p.p_memsz;
        if (relroFin <= debut || fin <= relroDebut) {
            Ajouter(debut, fin, collecte->n);
        } else {
            Ajouter(debut, relroDebut, collecte->n);
            Ajouter(relroFin, fin, collecte->n);
        }
    }
    return 0;
}

// Rebuilds the cache when no other thread does; false when one does.
bool Reconstruire()
{
    static const int inscrit = pthread_atfork(nullptr, nullptr, OublierDonneesStatiques);
    (void)inscrit;
    uint64_t s = cache.sequence.load(std::memory_order_relaxed);
    if ((s & 1) != 0 ||
        !cache.sequence.compare_exchange_strong(s, s + 1, std::memory_order_acquire))
        return false;
    Collecte collecte;
    dl_iterate_phdr(CollecterObjet, &collecte);
    cache.nombre.store(collecte.n, std::memory_order_release);
    cache.chargements.store(collecte.compteurs.chargements, std::memory_order_release);
    cache.dechargements.store(collecte.compteurs.dechargements, std::memory_order_release);
    cache.sequence.store(s + 2, std::memory_order_release);
    return true;
}

bool Chercher(uintptr_t debut, uintptr_t fin, const Compteurs &attendus)
{
    const uint64_t s = cache.sequence.load(std::memory_order_acquire);
    // Acquired, each: the second look at the number cannot come before them,
    // and sees the odd number of a rebuild whose ranges they read.
    if ((s & 1) != 0 || cache.chargements.load(std::memory_order_acquire) != attendus.chargements ||
        cache.dechargements.load(std::memory_order_acquire) != attendus.dechargements)
        return false;
    const size_t n = cache.nombre.load(std::memory_order_acquire);
    bool dedans = false;
    for (size_t i = 0; i < n && !dedans; ++i)
        dedans = cache.plages[i].debut.load(std::memory_order_acquire) <= debut &&
                 fin <= cache.plages[i].fin.load(std::memory_order_acquire);
    return dedans && cache.sequence.load(std::memory_order_relaxed) == s;
}

bool AJour(const Compteurs &actuels)
{
    return cache.chargements.load(std::memory_order_relaxed) == actuels.chargements &&
           cache.dechargements.load(std::memory_order_relaxed) == actuels.dechargements &&
           (cache.sequence.load(std::memory_order_acquire) & 1) == 0;
}

}  // namespace

bool DansLesDonneesStatiques(uintptr_t debut, uintptr_t fin)
{
    const Compteurs actuels = CompteursActuels();
    if (!AJour(actuels) && !Reconstruire())
        return false;
    return Chercher(debut, fin, actuels);
}

void OublierDonneesStatiques()
{
    // The child is alone: nothing reads the cache meanwhile.
    cache.nombre.store(0, std::memory_order_relaxed);
    cache.chargements.store(~0ull, std::memory_order_relaxed);
    cache.sequence.store(0, std::memory_order_relaxed);
}

}  // namespace mirdo::posix
