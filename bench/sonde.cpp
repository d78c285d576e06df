// The write probe runs twice per exchange: its cost on the areas an exchange
// passes, and on an area it refuses.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/platform.h"

namespace {

void Sonder(benchmark::State &etat, const void *zone, size_t taille, bool attendu)
{
    mirdo::Plateforme &p = mirdo::PlateformeSysteme();
    for (auto _ : etat) {
        bool refusee = p.EstNonInscriptible(zone, taille);
        benchmark::DoNotOptimize(refusee);
        if (refusee != attendu) {
            etat.SkipWithError("unexpected answer");
            break;
        }
    }
}

void BM_SondePile(benchmark::State &etat)
{
    char pile[64] = {};
    Sonder(etat, pile, sizeof pile, false);
}
BENCHMARK(BM_SondePile);

void BM_SondeZone(benchmark::State &etat)
{
    std::vector<char> zone(static_cast<size_t>(etat.range(0)));
    Sonder(etat, zone.data(), zone.size(), false);
}
BENCHMARK(BM_SondeZone)->Arg(4 << 10)->Arg(64 << 10);

void BM_SondeLectureSeule(benchmark::State &etat)
{
    static const char texte[] = "une chaine en lecture seule";
    Sonder(etat, texte, sizeof texte, true);
}
BENCHMARK(BM_SondeLectureSeule);

// Areas in static data, as most C clients keep theirs.
char zoneStatique[4096];

void BM_SondeStatique(benchmark::State &etat)
{
    Sonder(etat, zoneStatique, 64, false);
}
BENCHMARK(BM_SondeStatique);

#ifndef _WIN32
// The candidates of the native probe, each on one byte of a heap area: a
// bare system call (the floor), one process_vm_readv, a pipe written from
// the area and read back into it, madvise(MADV_POPULATE_WRITE) over its
// page; and what a cache of the loaded objects' writable segments costs per
// probe: the look at the loader's counters of loads and unloads, which tells
// whether the cache still holds.
}  // namespace

#include <link.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

void BM_CandidatAppelNu(benchmark::State &etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(getppid());
}
BENCHMARK(BM_CandidatAppelNu);

void BM_CandidatProcessVmReadv(benchmark::State &etat)
{
    std::vector<char> zone(64);
    iovec octet{zone.data(), 1};
    const pid_t moi = getpid();
    for (auto _ : etat)
        benchmark::DoNotOptimize(process_vm_readv(moi, &octet, 1, &octet, 1, 0));
}
BENCHMARK(BM_CandidatProcessVmReadv);

void BM_CandidatTube(benchmark::State &etat)
{
    std::vector<char> zone(64);
    int tube[2];
    if (pipe(tube) != 0) {
        etat.SkipWithError("no pipe");
        return;
    }
    for (auto _ : etat) {
        benchmark::DoNotOptimize(write(tube[1], zone.data(), 1));
        benchmark::DoNotOptimize(read(tube[0], zone.data(), 1));
    }
    close(tube[0]);
    close(tube[1]);
}
BENCHMARK(BM_CandidatTube);

void BM_CandidatMadvise(benchmark::State &etat)
{
    std::vector<char> zone(64);
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    void *debut = reinterpret_cast<void *>(reinterpret_cast<uintptr_t>(zone.data()) & ~(page - 1));
    if (madvise(debut, page, MADV_POPULATE_WRITE) != 0) {
        etat.SkipWithError("MADV_POPULATE_WRITE refused (Linux before 5.14?)");
        return;
    }
    for (auto _ : etat)
        benchmark::DoNotOptimize(madvise(debut, page, MADV_POPULATE_WRITE));
}
BENCHMARK(BM_CandidatMadvise);

// The word of the area's page, added 0 to atomically by the kernel: the
// add needs the page writable and changes nothing.
uint32_t motVeille = 0;

void BM_CandidatFutexWakeOp(benchmark::State &etat)
{
    std::vector<uint32_t> zone(16);
    const int op = FUTEX_OP(FUTEX_OP_ADD, 0, FUTEX_OP_CMP_EQ, -2048);
    for (auto _ : etat)
        benchmark::DoNotOptimize(
            syscall(SYS_futex, &motVeille, FUTEX_WAKE_OP_PRIVATE, 0, 0, zone.data(), op));
}
BENCHMARK(BM_CandidatFutexWakeOp);

int PremierObjet(dl_phdr_info *info, size_t, void *compteurs)
{
    static_cast<unsigned long long *>(compteurs)[0] = info->dlpi_adds;
    static_cast<unsigned long long *>(compteurs)[1] = info->dlpi_subs;
    return 1;
}

void BM_CandidatCompteursChargement(benchmark::State &etat)
{
    unsigned long long compteurs[2] = {};
    for (auto _ : etat) {
        dl_iterate_phdr(PremierObjet, compteurs);
        benchmark::DoNotOptimize(compteurs);
    }
}
BENCHMARK(BM_CandidatCompteursChargement);
#endif

}  // namespace
