// The real library in a C client that loads it at run time
// (tests/fautes/client_c.c), with every allocation of the process failing
// from the n-th on, for n = 1, 2, ... until a run meets no fault. A client
// in C has no C++ runtime of its own: the library's arrives through dlopen,
// and the first exception thrown in a thread under memory exhaustion ends
// the process ("cannot allocate memory for thread-local data", exit 127),
// so no path the calls take may throw. Each run must end by returning from
// main, every call having answered a status that says what happened. The
// channel is driven by the recording test driver or by a shipped one: the
// simulated reader, pilote_tcp against a reader server of the test on
// 127.0.0.1, pilote_serie on a pty joined to such a server. Natively and
// under the sanitizers, whose heap the client's refusals stand before (and
// LeakSanitizer's check at the client's exit finds what a failure left).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "banc.h"
#include "installation.h"
#include "mirdo_statuts.h"
#include "pilote_tcp.h"
#include "pilote_test_controle.h"

namespace mirdo::test {
namespace {

constexpr uint64_t FAUTES_MAX = 5000;

// What one run of the client gave.
struct Passage {
    int code = -1;  // the exit status of a client that returned; -1 otherwise
    std::string sortie;
    std::vector<std::pair<std::string, uint16_t>> statuts;
    uint64_t fautes = 0;
};

std::string Guillemets(const std::string &texte)
{
    return "'" + texte + "'";
}

// How a run is made: from which point the faults count, on which thread
// the calls run (tests/fautes/client_c.c).
struct Mode {
    const char *depuis;
    const char *fil;
};

// A run that does not end within a minute has hung: it is killed.
Passage Lancer(const std::string &repertoire, const Mode &mode, uint64_t n)
{
    const std::string commande =
        "MIRDO_WINDIR=" + Guillemets(repertoire) + " timeout -s KILL 60 " +
        Guillemets(RepertoireExecutable() + "/" + MIRDO_CLIENT_C) + " " +
        Guillemets(RepertoireExecutable() + "/" + MIRDO_FICHIER_BIBLIOTHEQUE) + " " +
        std::to_string(n) + " " + mode.depuis + " " + mode.fil + " 2>&1";
    Passage run;
    FILE *flux = popen(commande.c_str(), "r");
    if (flux == nullptr)
        return run;
    char tampon[256];
    while (fgets(tampon, sizeof tampon, flux) != nullptr)
        run.sortie += tampon;
    const int etat = pclose(flux);
    run.code = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    std::istringstream lignes(run.sortie);
    std::string nom;
    unsigned valeur = 0;
    while (lignes >> nom >> std::hex >> valeur) {
        if (nom == "fautes")
            run.fautes = valeur;
        else
            run.statuts.emplace_back(nom, static_cast<uint16_t>(valeur));
    }
    return run;
}

// Statuses of memory that ran out, in the library or in the driver
// (PILOTE_TEST_RESSOURCES, TCP_MEMOIRE for the system's resolver, or 0x800C
// for a connection it refused so), as
// the call itself or as the initialisation latched them (0x8003 a node of
// the channel tree, 0x8006 a driver the system could not load), and the
// answers that follow from an earlier call that failed: no session
// (0x1000), no exclusivity (0x0008), no context stored (0x0020), a channel
// put out of service by its driver's refusal (0x0200).
const std::set<uint16_t> PERMIS = {CR_OK,
                                   CR_ECHEC,
                                   CR_RESSOURCES,
                                   PILOTE_TEST_RESSOURCES,
                                   TCP_MEMOIRE,
                                   CR_CONNEXION_REFUSEE,
                                   CR_CONFIG_NOMBRE,
                                   CR_PILOTE_NON_CHARGE,
                                   CR_SESSION_INCONNUE,
                                   CR_EXCLUSIVITE_INVALIDE,
                                   CR_AUCUNE_DONNEE,
                                   CR_CANAL_HORS_SERVICE};

void PrintTo(const Mode &mode, std::ostream *flux)
{
    *flux << mode.depuis << ' ' << mode.fil;
}

// The driver of the channel.
enum class Pilote { Test, Simule, Tcp, Serie };

// Where the driver's line goes, for the shipped drivers of real readers: a
// reader server that echoes each request, its messages and answers carrying
// their length in front.
struct Ligne {
    explicit Ligne(Pilote pilote)
    {
        if (pilote != Pilote::Tcp && pilote != Pilote::Serie)
            return;
        ReglagesServeur reglages;
        reglages.requete = ReglagesServeur::Requete::Longueur;
        banc = std::make_unique<Banc>(pilote == Pilote::Tcp ? Sorte::Tcp : Sorte::Serie, reglages);
    }
    std::unique_ptr<Banc> banc;
};

const char *NomPilote(Pilote pilote)
{
    switch (pilote) {
    case Pilote::Test: return "pilote_test";
    case Pilote::Simule: return "pilote_simule";
    case Pilote::Tcp: return "pilote_tcp";
    case Pilote::Serie: return "pilote_serie";
    }
    return "";
}

class BalayageClientC : public ::testing::TestWithParam<std::tuple<Mode, Pilote>> {};

TEST_P(BalayageClientC, ChaqueAllocationRefuseeJusquALaFin)
{
    const Mode mode = std::get<0>(GetParam());
    const Ligne ligne(std::get<1>(GetParam()));
    if (ligne.banc) {
        ASSERT_EQ(ligne.banc->Faute(), "");
    }
    Installation inst;
    // The trace timer runs too (its start is one of the init chain's steps),
    // its file in the private directory.
    const std::string pilote = inst.InstallerPilote(NomPilote(std::get<1>(GetParam())));
    const std::string caracteristiques =
        ligne.banc ? "Caracteristiques=" + ligne.banc->Texte("LG=1") + "\n" : "";
    inst.EcrireConfig("[CONFIG]\nNbCanaux=1\n[Canal1]\nTcanal=1\nIndex=1\nProtocole=3\nNbPAD=1\n" +
                      caracteristiques +
                      "[Canal1.PAD1]\nPAD=0\nNbLAD=1\n[Canal1.PAD1.LAD1]\nLAD=1\nNomLAD=LECT1\n"
                      "[Protocole3]\nNomLib=" +
                      pilote + "\n[TRACE]\nFreqEnreg=1000\n[DIR]\nDirExe=" + inst.Repertoire() +
                      "\n");
    const Passage sansFaute = Lancer(inst.Repertoire(), mode, 0);
    ASSERT_EQ(sansFaute.code, 0) << sansFaute.sortie;
    ASSERT_EQ(sansFaute.statuts.size(), 9u) << sansFaute.sortie;
    for (const auto &[nom, statut] : sansFaute.statuts)
        EXPECT_EQ(statut, CR_OK) << nom;
    std::map<uint16_t, uint32_t> vus;
    uint64_t n = 1;
    for (; n <= FAUTES_MAX; ++n) {
        const Passage run = Lancer(inst.Repertoire(), mode, n);
        ASSERT_EQ(run.code, 0) << "fault " << n << ":\n" << run.sortie;
        ASSERT_EQ(run.statuts.size(), sansFaute.statuts.size()) << "fault " << n << ":\n"
                                                                << run.sortie;
        for (const auto &[nom, statut] : run.statuts) {
            EXPECT_EQ(PERMIS.count(statut), 1u)
                << "fault " << n << " " << nom << " " << std::hex << statut;
            ++vus[statut];
        }
        if (run.fautes == 0) {
            EXPECT_EQ(run.sortie, sansFaute.sortie);
            break;
        }
    }
    // The sweep reached the calls' own allocations, and ended.
    EXPECT_GT(n, 10u);
    EXPECT_LT(n, FAUTES_MAX);
    EXPECT_GT(vus[CR_RESSOURCES], 0u);
}

std::string NomCas(const ::testing::TestParamInfo<std::tuple<Mode, Pilote>> &cas)
{
    const char *pilotes[] = {"Test", "Simule", "Tcp", "Serie"};
    return std::string(std::string(std::get<0>(cas.param).fil) == "fil" ? "SurUnFil"
                                                                        : "SurLeFilPrincipal") +
           "_" + pilotes[static_cast<int>(std::get<1>(cas.param))];
}

const auto PILOTES = ::testing::Values(Pilote::Test, Pilote::Simule, Pilote::Tcp, Pilote::Serie);

// The calls and the unload, the init chain having run without faults.
INSTANTIATE_TEST_SUITE_P(Appels, BalayageClientC,
                         ::testing::Combine(::testing::Values(Mode{"appels", "principal"},
                                                              Mode{"appels", "fil"}),
                                            PILOTES),
                         NomCas);

// The init chain too: the profile reader, the trace timer's thread, the
// first use of each module's thread-local data.
INSTANTIATE_TEST_SUITE_P(Chargement, BalayageClientC,
                         ::testing::Combine(::testing::Values(Mode{"chargement", "principal"},
                                                              Mode{"chargement", "fil"}),
                                            PILOTES),
                         NomCas);

}  // namespace
}  // namespace mirdo::test
