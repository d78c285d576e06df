// Large installations: how the calls and the load grow with the channel tree.
// Trees are "canaux x PADs x LADs", every LAD named N1, N2, ... in file order;
// the walks meet the last LAD of the file first, so N1 is the last reader a
// walk reaches.
#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <memory>
#include <sstream>
#include <string>

#include "config/chargeur.h"
#include "installation.h"
#include "mirdo.h"
#include "store/noeud.h"

namespace {

using mirdo::test::Installation;

struct Forme {
    int canaux, pads, lads;
    int Lecteurs() const { return canaux * pads * lads; }
    int64_t Noeuds() const { return canaux + int64_t{canaux} * pads + 2 * int64_t{Lecteurs()}; }
};

std::string Configuration(const Forme &f, const std::string &pilote)
{
    std::ostringstream ini;
    ini << "[CONFIG]\nNbCanaux=" << f.canaux << "\n";
    int numero = 0;
    for (int c = 1; c <= f.canaux; ++c) {
        // Channel index numbers run from 1 to 63: the types take the rest.
        ini << "[Canal" << c << "]\nTcanal=" << 1 + (c - 1) / 63 << "\nIndex=" << 1 + (c - 1) % 63
            << "\nProtocole=1\nNbPAD=" << f.pads << "\n";
        for (int p = 1; p <= f.pads; ++p) {
            ini << "[Canal" << c << ".PAD" << p << "]\nPAD=" << p << "\nNbLAD=" << f.lads << "\n";
            for (int l = 1; l <= f.lads; ++l)
                ini << "[Canal" << c << ".PAD" << p << ".LAD" << l << "]\nLAD=" << l << "\nNomLAD=N"
                    << ++numero << "\n";
        }
    }
    ini << "[Protocole1]\nNomLib=" << pilote << "\n";
    return ini.str();
}

// An installation of the simulated driver, started (the init chain run).
struct Site {
    explicit Site(const Forme &f)
    {
        inst.EcrireConfig(Configuration(f, inst.InstallerPilote("pilote_simule")));
        inst.Charger();
        inst.RetirerEnveloppe();
        pret = InitMirdo(0, 0) == 0;
    }
    Installation inst;
    bool pret = false;
};

uint16_t SessionExclusive(const std::string &lecteur, const char *appli = "BANC")
{
    uint16_t session = 0, ex = 0;
    uint8_t lad = 0;
    if (OuvrirSession(appli, lecteur.c_str(), &session, &lad) != 0)
        return 0;
    const std::string liste = std::to_string(session) + ":3";
    char a[17], l[9];
    return DebutExclusivite(liste.c_str(), a, l, &ex) == 0 ? session : 0;
}

const Forme GRAND{255, 10, 10};

std::string Lecteur(int position)
{
    return position == 0 ? "N" + std::to_string(GRAND.Lecteurs()) : "N1";
}

// Exchange on the first (0) or the last (1) reader a walk reaches.
void BM_EchangeLecteur(benchmark::State &state)
{
    Site site(GRAND);
    const uint16_t session = SessionExclusive(Lecteur(static_cast<int>(state.range(0))));
    if (!site.pret || session == 0) {
        state.SkipWithError("set-up refused");
        return;
    }
    char message[8] = "MESSAGE", reponse[16];
    for (auto _ : state) {
        uint32_t lgMessage = 8, lgReponse = sizeof reponse;
        if (Echange(session, 0, message, &lgMessage, reponse, &lgReponse) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
}
BENCHMARK(BM_EchangeLecteur)->Arg(0)->Arg(1);

void BM_OuvrirLecteur(benchmark::State &state)
{
    Site site(GRAND);
    const std::string lecteur = Lecteur(static_cast<int>(state.range(0)));
    uint16_t num = 0, ex = 0;
    uint8_t lad = 0;
    for (auto _ : state) {
        const uint16_t r = OuvrirSession("AUTRE", lecteur.c_str(), &num, &lad);
        if (r != 0) {
            state.SkipWithError(("open failed: " + std::to_string(r)).c_str());
            break;
        }
        state.PauseTiming();
        FermerSession(num, &ex);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OuvrirLecteur)->Arg(0)->Arg(1);

void BM_FermerLecteur(benchmark::State &state)
{
    Site site(GRAND);
    const std::string lecteur = Lecteur(static_cast<int>(state.range(0)));
    uint16_t num = 0, ex = 0;
    uint8_t lad = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OuvrirSession("AUTRE", lecteur.c_str(), &num, &lad);
        state.ResumeTiming();
        if (FermerSession(num, &ex) != 0) {
            state.SkipWithError("close failed");
            break;
        }
    }
}
BENCHMARK(BM_FermerLecteur)->Arg(0)->Arg(1);

const Forme FORMES[] = {{10, 10, 10}, {255, 255, 1}, {100, 10, 10}, {1, 1, 2}};

// The whole start: load, drivers, channels, trace (arg: a shape of FORMES).
void BM_Demarrage(benchmark::State &state)
{
    const Forme &f = FORMES[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        auto inst = std::make_unique<Installation>();
        inst->EcrireConfig(Configuration(f, inst->InstallerPilote("pilote_simule")));
        inst->Charger();
        inst->RetirerEnveloppe();
        state.ResumeTiming();
        if (InitMirdo(0, 0) != 0) {
            state.SkipWithError("start refused");
            break;
        }
        state.PauseTiming();
        inst.reset();
        state.ResumeTiming();
    }
    state.counters["noeuds"] = static_cast<double>(f.Noeuds());
    state.counters["par_noeud_us"] =
        benchmark::Counter(static_cast<double>(f.Noeuds()) * state.iterations() / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Demarrage)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

#ifdef __GLIBC__
// The heap the library keeps after its start at 255 x 255 x 1 (glibc's own
// count of the bytes in use).
void BM_TasApresDemarrage(benchmark::State &state)
{
    const Forme &f = FORMES[1];
    size_t octets = 0;
    for (auto _ : state) {
        auto inst = std::make_unique<Installation>();
        inst->EcrireConfig(Configuration(f, inst->InstallerPilote("pilote_simule")));
        malloc_trim(0);
        const size_t avant = mallinfo2().uordblks;
        inst->Charger();
        inst->RetirerEnveloppe();
        InitMirdo(0, 0);
        octets = mallinfo2().uordblks - avant;
    }
    state.counters["tas_Mo"] = static_cast<double>(octets) / (1 << 20);
}
BENCHMARK(BM_TasApresDemarrage)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

// DebutExclusivite with `entrees` sessions of one list (each on its own
// reader) on a shape of FORMES.
void BM_DebutExclusivite(benchmark::State &state)
{
    const Forme &f = FORMES[state.range(0)];
    const int entrees = static_cast<int>(state.range(1));
    Site site(f);
    std::string liste;
    for (int i = 1; i <= entrees; ++i) {
        uint16_t num = 0;
        uint8_t lad = 0;
        const std::string lecteur = "N" + std::to_string(i * (f.Lecteurs() / entrees));
        if (OuvrirSession("BANC", lecteur.c_str(), &num, &lad) != 0) {
            state.SkipWithError("open refused");
            return;
        }
        liste += (liste.empty() ? "" : ",") + std::to_string(num) + ":3";
    }
    for (auto _ : state) {
        char a[17], l[9];
        uint16_t ex = 0;
        if (DebutExclusivite(liste.c_str(), a, l, &ex) != 0) {
            state.SkipWithError("exclusivity refused");
            break;
        }
        state.PauseTiming();
        FinExclusivite(ex);
        state.ResumeTiming();
    }
}
// A fixed count: each iteration also ends the exclusivity, untimed, and that
// walks the whole tree.
BENCHMARK(BM_DebutExclusivite)
    ->Args({3, 1})
    ->Args({1, 1})
    ->Args({1, 255})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// A full dump walk of the channel tree, per record (arg: a shape of FORMES).
// One whole dump walk of the channel tree; false when a call failed.
bool MarcheDump(uint16_t session, int64_t &records)
{
    uint8_t zone[2000];
    uint16_t rang = 1;
    do {
        uint16_t taille = sizeof zone;
        if (usDump(2, session, &rang, &taille, zone) != 0)
            return false;
        ++records;
    } while (rang != 0);
    return true;
}

void BM_DumpComplet(benchmark::State &state)
{
    const Forme &f = FORMES[state.range(0)];
    Site site(f);
    const uint16_t session = SessionExclusive("N1");
    int64_t records = 0;
    for (auto _ : state)
        if (!MarcheDump(session, records)) {
            state.SkipWithError("dump failed");
            return;
        }
    state.counters["par_enregistrement_us"] =
        benchmark::Counter(static_cast<double>(records) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DumpComplet)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// A second whole walk, the store unchanged since the first (untimed): a
// dump tool run twice, or two clients dumping one after the other.
void BM_DumpSecondeMarche(benchmark::State &state)
{
    const Forme &f = FORMES[state.range(0)];
    Site site(f);
    const uint16_t session = SessionExclusive("N1");
    int64_t premiere = 0, records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool faite = MarcheDump(session, premiere);
        state.ResumeTiming();
        if (!faite || !MarcheDump(session, records)) {
            state.SkipWithError("dump failed");
            return;
        }
    }
    state.counters["par_enregistrement_us"] =
        benchmark::Counter(static_cast<double>(records) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DumpSecondeMarche)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
