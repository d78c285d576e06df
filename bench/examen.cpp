// The examination of a configuration file (mirdo check): the load, then the
// warnings from one pass over the file's lines, so that the time per line
// stays flat as the file grows.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "cycle/examen.h"
#include "installation.h"

namespace {

// `canaux` channels of 10 PADs of 10 LADs, each LAD with its name and two
// aliases: 635 lines per channel.
std::string Configuration(int canaux, int &lignes)
{
    std::ostringstream ini;
    ini << "[CONFIG]\nNbCanaux=" << canaux << "\n";
    lignes = 2;
    int numero = 0;
    for (int c = 1; c <= canaux; ++c) {
        ini << "[Canal" << c << "]\nTcanal=1\nIndex=" << c << "\nProtocole=1\nNbPAD=10\n";
        lignes += 5;
        for (int p = 1; p <= 10; ++p) {
            ini << "[Canal" << c << ".PAD" << p << "]\nPAD=" << p << "\nNbLAD=10\n";
            lignes += 3;
            for (int l = 1; l <= 10; ++l) {
                ++numero;
                ini << "[Canal" << c << ".PAD" << p << ".LAD" << l << "]\nLAD=" << l << "\nNomLAD=N"
                    << numero << "\nNbAlias=2\nNomAlias1=A" << numero << "\nNomAlias2=B" << numero
                    << "\n";
            }
            lignes += 10 * 6;
        }
    }
    return ini.str();
}

// A report that keeps nothing: the examination's own work is measured.
class RapportMuet final : public mirdo::RapportExamen {
public:
    void Illisible(const char *) override {}
    void Chargement(uint16_t) override {}
    void Faute(const mirdo::FauteExamen &) override {}
    void Enregistrement(uint16_t, const uint8_t *, uint32_t) override {}
    void Canal(const mirdo::CanalExamen &) override {}
    void Pilote(const mirdo::PiloteExamen &) override {}
    void Jugement(const mirdo::JugementExamen &) override {}
    void Avertissement(const mirdo::AvertissementExamen &) override { ++avertissements; }
    int avertissements = 0;
};

void BM_ExaminerConfiguration(benchmark::State &state)
{
    int lignes = 0;
    mirdo::test::Installation inst;
    inst.EcrireConfig(Configuration(static_cast<int>(state.range(0)), lignes));
    inst.Charger();
    inst.RetirerEnveloppe();
    const std::string chemin = inst.Chemin("mirdo.ini");
    RapportMuet rapport;
    for (auto _ : state) {
        if (mirdo::ExaminerConfiguration(chemin.c_str(), rapport) != 0) {
            state.SkipWithError("load failed");
            break;
        }
    }
    state.counters["lignes"] = lignes;
    state.counters["avertissements"] = rapport.avertissements;
    state.counters["par_ligne"] =
        benchmark::Counter(static_cast<double>(lignes) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// About 3k and 25k lines.
BENCHMARK(BM_ExaminerConfiguration)->Arg(5)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
