// The real-reader drivers' own cost: one exchange through pilote_tcp against
// a reader server on 127.0.0.1, beside the same round trip on a bare socket;
// and through pilote_serie on a pty beside a bare write and read on it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "banc.h"
#include "pilote_reel.h"
#include "reseau.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

using namespace mirdo::test;

const std::string MESSAGE = "E0123456789\r";

void ParLePilote(benchmark::State &state, Sorte sorte)
{
    Banc banc(sorte, ReglagesServeur{});
    PiloteReel pilote(NomPilote(sorte));
    if (!banc.Faute().empty() || pilote.Connecter(1, 1, banc.Texte("FIN=0D")) != 0) {
        state.SkipWithError("no line");
        return;
    }
    std::string message = MESSAGE;
    char reponse[64];
    for (auto _ : state) {
        uint32_t lg = sizeof reponse;
        if (pilote->ProExchange(1, 1, 0, 0, &message[0], static_cast<uint32_t>(message.size()),
                                reponse, &lg) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reponse);
    }
}

void BM_PiloteTcp(benchmark::State &state) { ParLePilote(state, Sorte::Tcp); }
BENCHMARK(BM_PiloteTcp)->UseRealTime();

// The same request and answer with nothing but the socket calls.
void BM_PriseDirecte(benchmark::State &state)
{
    Serveur serveur{ReglagesServeur{}};
    reseau::Prise prise = reseau::Connecter(serveur.Port());
    const auto *octets = reinterpret_cast<const uint8_t *>(MESSAGE.data());
    uint8_t reponse[64];
    for (auto _ : state) {
        size_t recus = 0;
        if (!reseau::Ecrire(prise, octets, MESSAGE.size()))
            break;
        while (recus < MESSAGE.size()) {
            int n = reseau::Lire(prise, reponse + recus, sizeof reponse - recus, 1000);
            if (n <= 0)
                break;
            recus += static_cast<size_t>(n);
        }
    }
    reseau::Fermer(prise);
}
BENCHMARK(BM_PriseDirecte)->UseRealTime();

#ifndef _WIN32
void BM_PiloteSerie(benchmark::State &state) { ParLePilote(state, Sorte::Serie); }
BENCHMARK(BM_PiloteSerie)->UseRealTime();

void BM_PtyDirect(benchmark::State &state)
{
    Banc banc(Sorte::Serie, ReglagesServeur{});
    int fd = banc.Faute().empty() ? open(banc.pty()->Appareil().c_str(), O_RDWR | O_NOCTTY) : -1;
    if (fd < 0) {
        state.SkipWithError("no pty");
        return;
    }
    uint8_t reponse[64];
    for (auto _ : state) {
        if (write(fd, MESSAGE.data(), MESSAGE.size()) != static_cast<ssize_t>(MESSAGE.size()))
            break;
        size_t recus = 0;
        while (recus < MESSAGE.size()) {
            pollfd p{fd, POLLIN, 0};
            ssize_t n = poll(&p, 1, 1000) > 0 ? read(fd, reponse + recus, sizeof reponse - recus) : -1;
            if (n <= 0)
                break;
            recus += static_cast<size_t>(n);
        }
    }
    close(fd);
}
BENCHMARK(BM_PtyDirect)->UseRealTime();
#endif

}  // namespace
