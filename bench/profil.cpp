// The POSIX profile reader's parse of a file of 131,072 sections: names
// forged so that plain FNV-1a sends them all to one slot of the index,
// against random names of the same length. The Windows build reads files
// with the system's profile functions: nothing of ours to measure there.
#ifndef _WIN32
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "noms_forges.h"
#include "platform/posix/profil.h"

namespace {

constexpr int BLOCS = 17;  // 2^17 sections, an index of 2^19 slots

std::vector<std::string> NomsAuHasard(size_t nombre, size_t longueur)
{
    static const char ALPHABET[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::mt19937 hasard(12345);
    std::uniform_int_distribution<int> lettre(0, 35);
    std::vector<std::string> noms(nombre, std::string(longueur, ' '));
    for (std::string &nom : noms)
        for (char &c : nom)
            c = ALPHABET[lettre(hasard)];
    return noms;
}

// Arg 1: forged names; 0: random ones.
void BM_ProfilSections(benchmark::State &state)
{
    const std::vector<std::string> noms = state.range(0) != 0
                                              ? mirdo::test::NomsForges(19, BLOCS)
                                              : NomsAuHasard(size_t{1} << BLOCS, 4 * BLOCS);
    const std::string texte = mirdo::test::FichierDeSections(noms);
    uint64_t sondages = 0;
    for (auto _ : state) {
        const mirdo::posix::FichierProfil *fichier = mirdo::posix::FichierProfil::Analyser(texte);
        if (fichier == nullptr) {
            state.SkipWithError("no memory for the file");
            return;
        }
        sondages = fichier->SondagesDesEnTetes();
        benchmark::DoNotOptimize(sondages);
        fichier->Rendre();
    }
    state.counters["sondages_par_en_tete"] = static_cast<double>(sondages) / (noms.size() + 1);
}
BENCHMARK(BM_ProfilSections)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
