// Loading the channel description: linear in the size of the configuration
// (each creator's search stops at the first node of each level), so the time
// per node stays flat as the configuration grows.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "config/chargeur.h"
#include "installation.h"
#include "store/noeud.h"

namespace {

// `canaux` channels of 10 PADs of 10 LADs, each LAD with its name and two
// aliases: 1 + 10 + 100 + 300 nodes per channel.
std::string Configuration(int canaux)
{
    std::ostringstream ini;
    ini << "[CONFIG]\nNbCanaux=" << canaux << "\n";
    int numero = 0;
    for (int c = 1; c <= canaux; ++c) {
        ini << "[Canal" << c << "]\nTcanal=1\nIndex=" << c << "\nProtocole=1\nNbPAD=10\n";
        for (int p = 1; p <= 10; ++p) {
            ini << "[Canal" << c << ".PAD" << p << "]\nPAD=" << p << "\nNbLAD=10\n";
            for (int l = 1; l <= 10; ++l)
                ini << "[Canal" << c << ".PAD" << p << ".LAD" << l << "]\nLAD=" << l << "\nNomLAD=N"
                    << ++numero << "\nNbAlias=2\nNomAlias1=A" << l << "\nNomAlias2=B" << l << "\n";
        }
    }
    return ini.str();
}

void BM_ChargerConfiguration(benchmark::State &state)
{
    const int canaux = static_cast<int>(state.range(0));
    mirdo::test::Installation inst;
    inst.EcrireConfig(Configuration(canaux));
    inst.Charger();
    inst.RetirerEnveloppe();
    for (auto _ : state) {
        if (mirdo::ChargerConfiguration() != 0) {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        mirdo::LibererArbreCanaux();
        state.ResumeTiming();
    }
    const int64_t noeuds = canaux * 411;
    state.counters["noeuds"] = static_cast<double>(noeuds);
    state.counters["par_noeud"] =
        benchmark::Counter(static_cast<double>(noeuds) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChargerConfiguration)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
