// Writing the trace file: one pass over both trees, linear in the store.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "diag/trace.h"
#include "frame/etat.h"
#include "installation.h"
#include "mirdo.h"

namespace {

// Builds a configuration whose size grows only with the channel count, so that the benchmark below
// can load it, open a session and then time nothing but repeated trace writes. Comparing its runs
// shows whether the cost per node stays flat.
std::string Configuration(int canaux, const std::string &repertoire)
{
    std::ostringstream ini;
    ini << "[CONFIG]\nNbCanaux=" << canaux << "\n[DIR]\nDirExe=" << repertoire << "\n";
    for (int c = 1; c <= canaux; ++c) {
        ini << "[Canal" << c << "]\nTcanal=1\nIndex=" << c << "\nProtocole=1\nNbPAD=10\n";
        for (int p = 1; p <= 10; ++p) {
            ini << "[Canal" << c << ".PAD" << p << "]\nPAD=" << p << "\nNbLAD=10\n";
            for (int l = 1; l <= 10; ++l)
                ini << "[Canal" << c << ".PAD" << p << ".LAD" << l << "]\nLAD=" << l << "\nNomLAD=L"
                    << l << "\n";
        }
    }
    return ini.str();
}

void BM_EcrireTrace(benchmark::State &state)
{
    const int canaux = static_cast<int>(state.range(0));
    mirdo::test::Installation inst;
    inst.EcrireConfig(Configuration(canaux, inst.Repertoire()));
    inst.Charger();
    uint16_t num = 0;
    uint8_t lad = 0;
    OuvrirSession("BANC", "L1", &num, &lad);  // initialises the library
    inst.RetirerEnveloppe();
    for (auto _ : state) {
        if (mirdo::EcrireTrace() != 0) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("trace write failed");
            break;
        }
    }
    // Per channel: 1 channel, 10 PADs, 100 LADs and 100 names make 211, so 10 channels give 2110.
    // Changing the loops in Configuration means changing this factor.
    const int64_t noeuds = canaux * 211;
    state.counters["noeuds"] = static_cast<double>(noeuds);
    // Rate plus invert yields elapsed seconds divided by nodes written over all iterations.
    state.counters["par_noeud"] =
        benchmark::Counter(static_cast<double>(noeuds) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EcrireTrace)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
