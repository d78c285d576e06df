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

#ifndef _WIN32
// The candidates of the native probe, each on one byte of a heap area: a
// bare system call (the floor), the one process_vm_readv the probe makes,
// and a pipe written from the area and read back into it.
}  // namespace

#include <sys/uio.h>
#include <unistd.h>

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
#endif

}  // namespace
