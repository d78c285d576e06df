// The real-reader drivers' own cost: one exchange through pilote_tcp against
// a reader server on 127.0.0.1, beside the same round trip on a bare socket;
// and through pilote_serie on a pty beside a bare write and read on it.
// Natively, the same through the library's Echange against forked echo
// peers, run in turn with the bare round trip.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "banc.h"
#include "installation.h"
#include "mirdo.h"
#include "pilote_reel.h"
#include "reseau.h"

#ifndef _WIN32
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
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

void BM_PiloteTcp(benchmark::State &state)
{
    ParLePilote(state, Sorte::Tcp);
}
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
void BM_PiloteSerie(benchmark::State &state)
{
    ParLePilote(state, Sorte::Serie);
}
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
            ssize_t n =
                poll(&p, 1, 1000) > 0 ? read(fd, reponse + recus, sizeof reponse - recus) : -1;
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

#ifndef _WIN32
// Through the library, against the floor: the round trip of `Echange` on a
// reader behind pilote_tcp (or pilote_serie), beside the same round trip
// with nothing but a socket's (or a pty's) write and read, both to an echo
// peer forked before the library is loaded, which does nothing but read
// and write back. The two are run in turn, in blocks of 2,000 round trips,
// and the best block of each is kept: what remains between them is what the
// driver and the library add. The caller's areas are on the stack, where
// the library's probe of them costs nothing; the library's own cost is
// measured by bench/echange.cpp.
namespace {
namespace nu {

using namespace mirdo::test;

constexpr int TOURS_PAR_BLOC = 2000;
constexpr int BLOCS = 25;
const char REQUETE[] = "E0123456789\r";
constexpr size_t TAILLE = sizeof REQUETE - 1;

double Secondes(clockid_t horloge)
{
    timespec t{};
    clock_gettime(horloge, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Echoes every byte read until the other side has gone.
void Echo(int fd)
{
    char octets[4096];
    for (;;) {
        ssize_t n = read(fd, octets, sizeof octets);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        for (ssize_t faits = 0; faits < n;) {
            ssize_t w = write(fd, octets + faits, static_cast<size_t>(n - faits));
            if (w <= 0)
                return;
            faits += w;
        }
    }
}

// The peer: a child process, stopped when this goes.
struct Pair {
    pid_t pid = -1;
    uint16_t port = 0;     // TCP
    std::string appareil;  // the pty's slave
    ~Pair()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Listens on 127.0.0.1; one child per connection echoes it.
bool PairTcp(Pair *pair)
{
    int ecoute = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof a;
    if (bind(ecoute, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(ecoute, 8) != 0 ||
        getsockname(ecoute, reinterpret_cast<sockaddr *>(&a), &taille) != 0)
        return false;
    pair->port = ntohs(a.sin_port);
    pair->pid = fork();
    if (pair->pid == 0) {
        signal(SIGCHLD, SIG_IGN);
        for (;;) {
            int s = accept(ecoute, nullptr, nullptr);
            if (s < 0)
                continue;
            int un = 1;
            setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
            if (fork() == 0) {
                Echo(s);
                _exit(0);
            }
            close(s);
        }
    }
    close(ecoute);
    return pair->pid > 0;
}

// A pty whose master the child echoes; it waits while no one holds the slave.
bool PairPty(Pair *pair)
{
    int maitre = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (maitre < 0 || grantpt(maitre) != 0 || unlockpt(maitre) != 0)
        return false;
    pair->appareil = ptsname(maitre);
    // Held open here so that the master never sees the slave gone.
    int tenu = open(pair->appareil.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    tcgetattr(tenu, &t);
    cfmakeraw(&t);
    tcsetattr(tenu, TCSANOW, &t);
    pair->pid = fork();
    if (pair->pid == 0) {
        Echo(maitre);
        _exit(0);
    }
    close(maitre);
    return pair->pid > 0 && tenu >= 0;
}

// One round trip with nothing but write and read.
bool AllerRetour(int fd)
{
    if (write(fd, REQUETE, TAILLE) != static_cast<ssize_t>(TAILLE))
        return false;
    char reponse[64];
    for (size_t recus = 0; recus < TAILLE;) {
        ssize_t n = read(fd, reponse + recus, sizeof reponse - recus);
        if (n <= 0)
            return false;
        recus += static_cast<size_t>(n);
    }
    return true;
}

int OuvrirNu(const Pair &pair)
{
    if (pair.appareil.empty()) {
        int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int un = 1;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(pair.port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 ? s : -1;
    }
    return open(pair.appareil.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

std::string Configuration(const std::string &pilote, const std::string &caracteristiques)
{
    return "[CONFIG]\nNbCanaux=1\n[Canal1]\nTcanal=1\nIndex=1\nProtocole=1\nNbPAD=1\n"
           "Caracteristiques=" +
           caracteristiques +
           "\n[Canal1.PAD1]\nPAD=0\nNbLAD=1\n"
           "[Canal1.PAD1.LAD1]\nLAD=1\nNomLAD=BANC\n[Protocole1]\nNomLib=" +
           FichierPilote(pilote) + "\n";
}

bool EchangeParLaBibliotheque(uint16_t session)
{
    char message[TAILLE + 1];
    std::memcpy(message, REQUETE, sizeof message);
    char reponse[64];
    uint32_t lgMessage = TAILLE, lgReponse = sizeof reponse;
    return Echange(session, 0, message, &lgMessage, reponse, &lgReponse) == 0 &&
           lgReponse == TAILLE;
}

// A block's time per round trip: wall clock, and the calling thread's own
// processor time (what it spends in its calls, the system's included,
// without the waits for the peer: less noisy, where the scheduling of the
// pty's relay makes the wall clock jump).
struct Mesure {
    double mur = 1e9, processeur = 1e9;
};

// Also the block's own wall-clock time, for the ratio of each pair of
// blocks run one after the other (the machine alike for both).
template <typename F>
bool Bloc(F allerRetour, Mesure *meilleure, double *ceBloc)
{
    const double mur = Secondes(CLOCK_MONOTONIC), processeur = Secondes(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < TOURS_PAR_BLOC; ++i)
        if (!allerRetour())
            return false;
    *ceBloc = (Secondes(CLOCK_MONOTONIC) - mur) / TOURS_PAR_BLOC;
    meilleure->mur = std::min(meilleure->mur, *ceBloc);
    meilleure->processeur = std::min(
        meilleure->processeur, (Secondes(CLOCK_THREAD_CPUTIME_ID) - processeur) / TOURS_PAR_BLOC);
    return true;
}

void EnAlternance(benchmark::State &state, bool serie)
{
    Pair pair;
    if (!(serie ? PairPty(&pair) : PairTcp(&pair))) {
        state.SkipWithError("no echo peer");
        return;
    }
    const std::string pilote = serie ? "pilote_serie" : "pilote_tcp";
    const std::string destination =
        serie ? pair.appareil : "127.0.0.1:" + std::to_string(pair.port);
    Installation inst;
    inst.InstallerPilote(pilote);
    inst.EcrireConfig(Configuration(pilote, destination + " FIN=0D"));
    inst.Charger();
    inst.RetirerEnveloppe();
    uint16_t session = 0, exclusivite = 0;
    uint8_t lad = 0;
    char application[MIRDO_TAILLE_NOM_APPLICATION], lecteur[MIRDO_TAILLE_NOM_LECTEUR];
    const int fd = OuvrirNu(pair);
    if (OuvrirSession("BANC", "BANC", &session, &lad) != 0 ||
        DebutExclusivite((std::to_string(session) + ":3").c_str(), application, lecteur,
                         &exclusivite) != 0 ||
        fd < 0) {
        state.SkipWithError("no session, no exclusivity or no bare line");
        return;
    }
    Mesure nue, parEchange;
    std::vector<double> rapports;
    for (auto _ : state) {
        for (int b = 0; b < BLOCS; ++b) {
            double tNu = 0, tEchange = 0;
            if (!Bloc([fd] { return AllerRetour(fd); }, &nue, &tNu)) {
                state.SkipWithError("bare round trip failed");
                break;
            }
            if (!Bloc([session] { return EchangeParLaBibliotheque(session); }, &parEchange,
                      &tEchange)) {
                state.SkipWithError("exchange failed");
                break;
            }
            rapports.push_back(tEchange / tNu);
        }
    }
    std::sort(rapports.begin(), rapports.end());
    close(fd);
    state.counters["nu_us"] = nue.mur * 1e6;
    state.counters["echange_us"] = parEchange.mur * 1e6;
    state.counters["rapport"] = parEchange.mur / nue.mur;
    if (!rapports.empty())
        state.counters["rapport_median"] = rapports[rapports.size() / 2];
    state.counters["nu_cpu_us"] = nue.processeur * 1e6;
    state.counters["echange_cpu_us"] = parEchange.processeur * 1e6;
}

void BM_TcpEchangeContrePriseNue(benchmark::State &state)
{
    EnAlternance(state, false);
}
BENCHMARK(BM_TcpEchangeContrePriseNue)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SerieEchangeContrePtyNu(benchmark::State &state)
{
    EnAlternance(state, true);
}
BENCHMARK(BM_SerieEchangeContrePtyNu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace nu
}  // namespace
#endif
