// The library's cost per exchange and per open/close cycle, with the test
// driver answering at once, against a direct call of the driver's own
// ProExchange; and how both grow with the number of LADs the walks pass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "installation.h"
#include "mirdo.h"

namespace {

using mirdo::test::Installation;

// One channel, one PAD, `lads` LADs named L1..Ln. L1 is created first, so it
// comes last in its list: every walk that looks for it passes all the others.
std::string Configuration(int lads)
{
    std::ostringstream ini;
    ini << "[CONFIG]\nNbCanaux=1\n[Canal1]\nTcanal=1\nIndex=1\nProtocole=1\nNbPAD=1\n"
        << "[Canal1.PAD1]\nPAD=1\nNbLAD=" << lads << "\n";
    for (int l = 1; l <= lads; ++l)
        ini << "[Canal1.PAD1.LAD" << l << "]\nLAD=" << l << "\nNomLAD=L" << l << "\n";
    ini << "[Protocole1]\nNomLib=" << mirdo::test::FichierPilote("pilote_test") << "\n";
    return ini.str();
}

struct Banc {
    explicit Banc(int lads)
    {
        inst.EcrireConfig(Configuration(lads));
        pilote = &inst.PiloteTest();
        inst.Charger();
        uint8_t lad = 0;
        OuvrirSession("BANC", "L1", &session, &lad);
        const std::string liste = std::to_string(session) + ":3";
        char appli[17], lecteur[9];
        DebutExclusivite(liste.c_str(), appli, lecteur, &exclusivite);
        inst.RetirerEnveloppe();
    }
    Installation inst;
    mirdo::test::PiloteTestControle *pilote = nullptr;
    uint16_t session = 0, exclusivite = 0;
};

// Exchanges an 8-byte message on the bench's session for as long as the
// benchmark asks, the areas on the stack.
void EchangerSansFin(benchmark::State &state, const Banc &banc)
{
    char message[8] = "MESSAGE";
    char reponse[16];
    for (auto _ : state) {
        uint32_t lgMessage = 8, lgReponse = sizeof reponse;
        if (Echange(banc.session, 0, message, &lgMessage, reponse, &lgReponse) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reponse);
    }
}

void BM_Echange(benchmark::State &state)
{
    Banc banc(static_cast<int>(state.range(0)));
    EchangerSansFin(state, banc);
}
BENCHMARK(BM_Echange)->Arg(1)->Arg(10)->Arg(100);

// The same exchange with the call journal on (MIRDO_JOURNAL named when the
// library is loaded): one line per call, appended to a file of the test's
// directory. BM_Echange/1 is the same with the journal off.
void BM_EchangeJournal(benchmark::State &state)
{
    const std::string fichier = mirdo::test::RepertoireExecutable() + "/banc-journal.log";
#ifdef _WIN32
    _putenv_s("MIRDO_JOURNAL", fichier.c_str());
#else
    setenv("MIRDO_JOURNAL", fichier.c_str(), 1);
#endif
    {
        Banc banc(1);
        EchangerSansFin(state, banc);
    }
#ifdef _WIN32
    _putenv_s("MIRDO_JOURNAL", "");
#else
    unsetenv("MIRDO_JOURNAL");
#endif
    std::remove(fichier.c_str());
}
BENCHMARK(BM_EchangeJournal);

// The same with both areas on the heap, in one block as a client's request
// structure keeps them: on one page, and on two pages (each page is
// probed on its own, natively).
void EchangeSurLeTas(benchmark::State &state, size_t ecart)
{
    Banc banc(1);
    constexpr size_t PAGE = 4096;
    std::vector<char> bloc(4 * PAGE);
    const uintptr_t adresse = reinterpret_cast<uintptr_t>(bloc.data());
    char *message = bloc.data() + ((PAGE - adresse % PAGE) % PAGE) + 64;
    char *reponse = message + ecart;
    std::memcpy(message, "MESSAGE", 8);
    for (auto _ : state) {
        uint32_t lgMessage = 8, lgReponse = 16;
        if (Echange(banc.session, 0, message, &lgMessage, reponse, &lgReponse) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reponse);
    }
}

void BM_EchangeZonesDuTas(benchmark::State &state)
{
    EchangeSurLeTas(state, 64);
}
BENCHMARK(BM_EchangeZonesDuTas);

void BM_EchangeZonesDuTasDeuxPages(benchmark::State &state)
{
    EchangeSurLeTas(state, 4096);
}
BENCHMARK(BM_EchangeZonesDuTasDeuxPages);

// The same with both areas in static data, as most C clients keep them.
char messageStatique[8] = "MESSAGE";
char reponseStatique[16];

void BM_EchangeZonesStatiques(benchmark::State &state)
{
    Banc banc(1);
    for (auto _ : state) {
        uint32_t lgMessage = 8, lgReponse = sizeof reponseStatique;
        if (Echange(banc.session, 0, messageStatique, &lgMessage, reponseStatique, &lgReponse) !=
            0) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reponseStatique);
    }
}
BENCHMARK(BM_EchangeZonesStatiques);

// The same driver entry point called directly: what an exchange costs
// without the library.
void BM_ProExchangeDirect(benchmark::State &state)
{
    Banc banc(1);
    mirdo::test::EntreesPilote entrees(banc.pilote->Fichier());
    char message[8] = "MESSAGE";
    char reponse[16];
    for (auto _ : state) {
        uint32_t lgReponse = sizeof reponse;
        if (entrees.ProExchange(1, 1, 1, 0, message, 8, reponse, &lgReponse) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reponse);
    }
}
BENCHMARK(BM_ProExchangeDirect);

void BM_OuvrirFermer(benchmark::State &state)
{
    Banc banc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        uint16_t num = 0, ex = 0;
        uint8_t lad = 0;
        if (OuvrirSession("AUTRE", "L1", &num, &lad) != 0 || FermerSession(num, &ex) != 0) {
            state.SkipWithError("open/close failed");
            break;
        }
    }
}
BENCHMARK(BM_OuvrirFermer)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
