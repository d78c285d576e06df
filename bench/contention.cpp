// Many threads of one application exchanging at once, each on its own reader
// with its own session and exclusivity, through the simulated driver: the
// throughput, the waits of single calls and how evenly the calls are served.
// Each run lasts a fixed time; the counters are read from every call's own
// measured duration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/marque.h"
#include "installation.h"
#include "mirdo.h"
#include "temps_fil.h"

namespace {

using Horloge = std::chrono::steady_clock;

constexpr int LECTEURS = 16;
constexpr auto DUREE = std::chrono::milliseconds(1500);

// One channel of the simulated driver, one PAD, 16 LADs R1..R16; `latence`
// milliseconds per exchange; the trace timer every second when asked.
std::string Configuration(const std::string &pilote, int latence, bool trace,
                          const std::string &repertoire)
{
    std::ostringstream ini;
    ini << "[CONFIG]\nNbCanaux=1\n[Canal1]\nTcanal=1\nIndex=1\nProtocole=1\nNbPAD=1\n"
        << "Caracteristiques=LAT=" << latence << "\n[Canal1.PAD1]\nPAD=1\nNbLAD=" << LECTEURS
        << "\n";
    for (int l = 1; l <= LECTEURS; ++l)
        ini << "[Canal1.PAD1.LAD" << l << "]\nLAD=" << l << "\nNomLAD=R" << l << "\n";
    ini << "[Protocole1]\nNomLib=" << pilote << "\n";
    if (trace)
        ini << "[TRACE]\nFreqEnreg=1\n[DIR]\nDirExe=" << repertoire << "\n";
    return ini.str();
}

struct Fil {
    uint16_t session = 0;
    std::vector<uint32_t> durees;  // nanoseconds, one per call (4 s at most)
    bool echec = false;
};

void Exchanger(Fil &fil, const std::atomic<bool> &fin)
{
    char message[8] = "MESSAGE";
    char reponse[16];
    while (!fin.load(std::memory_order_relaxed)) {
        uint32_t lgMessage = 8, lgReponse = sizeof reponse;
        const auto debut = Horloge::now();
        if (Echange(fil.session, 0, message, &lgMessage, reponse, &lgReponse) != 0) {
            fil.echec = true;
            return;
        }
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Horloge::now() - debut);
        fil.durees.push_back(static_cast<uint32_t>(std::min<int64_t>(ns.count(), UINT32_MAX)));
    }
}

bool Ouvrir(std::vector<Fil> &fils)
{
    for (size_t i = 0; i < fils.size(); ++i) {
        uint8_t lad = 0;
        const std::string lecteur = "R" + std::to_string(i + 1);
        const std::string appli = "BANC" + std::to_string(i + 1);
        if (OuvrirSession(appli.c_str(), lecteur.c_str(), &fils[i].session, &lad) != 0)
            return false;
        const std::string liste = std::to_string(fils[i].session) + ":3";
        char nomAppli[17], nom[9];
        uint16_t ex = 0;
        if (DebutExclusivite(liste.c_str(), nomAppli, nom, &ex) != 0)
            return false;
        fils[i].durees.reserve(4u << 20);
    }
    return true;
}

void Compter(benchmark::State &state, const std::vector<Fil> &fils, double secondes)
{
    std::vector<uint32_t> toutes;
    size_t moins = SIZE_MAX, plus = 0;
    for (const Fil &f : fils) {
        toutes.insert(toutes.end(), f.durees.begin(), f.durees.end());
        moins = std::min(moins, f.durees.size());
        plus = std::max(plus, f.durees.size());
    }
    std::sort(toutes.begin(), toutes.end());
    const auto rang = [&](double q) {
        return toutes.empty() ? 0.0 : toutes[static_cast<size_t>(q * (toutes.size() - 1))] / 1000.0;
    };
    state.counters["echanges_s"] = static_cast<double>(toutes.size()) / secondes;
    state.counters["p50_us"] = rang(0.50);
    state.counters["p99_us"] = rang(0.99);
    state.counters["max_us"] = toutes.empty() ? 0.0 : toutes.back() / 1000.0;
    state.counters["moins_sur_plus"] = plus == 0 ? 0.0 : static_cast<double>(moins) / plus;
}

void Contention(benchmark::State &state, int latence, bool trace)
{
    const int nombre = static_cast<int>(state.range(0));
    mirdo::test::Installation inst;
    const std::string pilote = inst.InstallerPilote("pilote_simule");
    inst.EcrireConfig(Configuration(pilote, latence, trace, inst.Repertoire()));
    inst.Charger();
    inst.RetirerEnveloppe();
    std::vector<Fil> fils(static_cast<size_t>(nombre));
    if (!Ouvrir(fils)) {
        state.SkipWithError("session or exclusivity refused");
        return;
    }
    double secondes = 0;
    for (auto _ : state) {
        std::atomic<bool> fin{false};
        std::vector<std::thread> threads;
        const auto debut = Horloge::now();
        for (Fil &f : fils)
            threads.emplace_back(Exchanger, std::ref(f), std::cref(fin));
        std::this_thread::sleep_for(DUREE);  // the run's length, not a synchronisation
        fin.store(true);
        for (std::thread &t : threads)
            t.join();
        secondes = std::chrono::duration<double>(Horloge::now() - debut).count();
    }
    for (const Fil &f : fils)
        if (f.echec)
            state.SkipWithError("exchange failed");
    Compter(state, fils, secondes);
    inst.Decharger();
}

void BM_Contention(benchmark::State &state)
{
    Contention(state, 0, false);
}
void BM_ContentionLatence1ms(benchmark::State &state)
{
    Contention(state, 1, false);
}
void BM_ContentionTrace(benchmark::State &state)
{
    Contention(state, 0, true);
}

// N threads wait for the busy mark while it is held for a second, as a driver
// doing I/O in ProConnect holds it: what each waiter costs the machine, as
// the ratio of its processor time to the time it waited (cpu_sur_mur).
void BM_AttenteMarqueTenue(benchmark::State &state)
{
    const int nombre = static_cast<int>(state.range(0));
    mirdo::test::Installation inst;
    inst.Charger();
    inst.RetirerEnveloppe();
    double cpu = 0, mur = 0;
    for (auto _ : state) {
        std::atomic<int> partis{0};
        std::vector<double> cpus(static_cast<size_t>(nombre)), murs(static_cast<size_t>(nombre));
        mirdo::AttendreLibre();
        std::vector<std::thread> threads;
        for (int i = 0; i < nombre; ++i)
            threads.emplace_back([&, i] {
                const double cpuAvant = mirdo::test::TempsProcesseurFil();
                const auto debut = Horloge::now();
                ++partis;
                mirdo::AttendreLibre();
                murs[static_cast<size_t>(i)] =
                    std::chrono::duration<double>(Horloge::now() - debut).count();
                cpus[static_cast<size_t>(i)] = mirdo::test::TempsProcesseurFil() - cpuAvant;
                mirdo::SortirAPI();
            });
        while (partis.load() < nombre)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the hold, not a synchronisation
        mirdo::SortirAPI();
        for (std::thread &t : threads)
            t.join();
        for (int i = 0; i < nombre; ++i) {
            cpu += cpus[static_cast<size_t>(i)];
            mur += murs[static_cast<size_t>(i)];
        }
    }
    state.counters["cpu_par_attente_s"] = cpu / nombre / static_cast<double>(state.iterations());
    state.counters["cpu_sur_mur"] = mur > 0 ? cpu / mur : 0.0;
    inst.Decharger();
}
BENCHMARK(BM_AttenteMarqueTenue)
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

#define MIRDO_FILS                                                                 \
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->UseRealTime()->Unit( \
        benchmark::kMillisecond)
BENCHMARK(BM_Contention) MIRDO_FILS;
BENCHMARK(BM_ContentionLatence1ms) MIRDO_FILS;
BENCHMARK(BM_ContentionTrace) MIRDO_FILS;

}  // namespace
