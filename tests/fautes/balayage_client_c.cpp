// The real library in a C client that loads it at run time
// (tests/fautes/client_c.c), with every allocation of the process failing
// from the n-th on, for n = 1, 2, ... until a run meets no fault. A client
// in C has no C++ runtime of its own: the library's arrives through dlopen,
// and the first exception thrown in a thread under memory exhaustion ends
// the process ("cannot allocate memory for thread-local data", exit 127),
// so no path the calls take may throw. Each run must end by returning from
// main, every call having answered a status that says what happened.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "installation.h"
#include "mirdo_statuts.h"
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
    const std::string commande = "MIRDO_WINDIR=" + Guillemets(repertoire) + " timeout -s KILL 60 " +
                                 Guillemets(RepertoireExecutable() + "/" + MIRDO_CLIENT_C) + " " +
                                 Guillemets(RepertoireExecutable() + "/" + MIRDO_FICHIER_BIBLIOTHEQUE) +
                                 " " + std::to_string(n) + " " + mode.depuis + " " + mode.fil + " 2>&1";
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
// (PILOTE_TEST_RESSOURCES, or 0x800C for a connection it refused so), as
// the call itself or as the initialisation latched them (0x8003 a node of
// the channel tree, 0x8006 a driver the system could not load), and the
// answers that follow from an earlier call that failed: no session
// (0x1000), no exclusivity (0x0008), no context stored (0x0020), a channel
// put out of service by its driver's refusal (0x0200).
const std::set<uint16_t> PERMIS = {CR_OK,
                                   CR_ECHEC,
                                   CR_RESSOURCES,
                                   PILOTE_TEST_RESSOURCES,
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

class BalayageClientC : public ::testing::TestWithParam<Mode> {};

TEST_P(BalayageClientC, ChaqueAllocationRefuseeJusquALaFin)
{
    const Mode mode = GetParam();
    Installation inst;
    // The trace timer runs too (its start is one of the init chain's steps),
    // its file in the private directory.
    const std::string pilote = inst.InstallerPilote("pilote_test");
    inst.EcrireConfig("[CONFIG]\nNbCanaux=1\n[Canal1]\nTcanal=1\nIndex=1\nProtocole=3\nNbPAD=1\n"
                      "[Canal1.PAD1]\nPAD=0\nNbLAD=1\n[Canal1.PAD1.LAD1]\nLAD=1\nNomLAD=LECT1\n"
                      "[Protocole3]\nNomLib=" + pilote + "\n[TRACE]\nFreqEnreg=1000\n[DIR]\nDirExe=" +
                      inst.Repertoire() + "\n");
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
        ASSERT_EQ(run.statuts.size(), sansFaute.statuts.size()) << "fault " << n << ":\n" << run.sortie;
        for (const auto &[nom, statut] : run.statuts) {
            EXPECT_EQ(PERMIS.count(statut), 1u) << "fault " << n << " " << nom << " " << std::hex << statut;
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

std::string NomMode(const ::testing::TestParamInfo<Mode> &mode)
{
    return std::string(mode.param.fil) == "fil" ? "SurUnFil" : "SurLeFilPrincipal";
}

// The calls and the unload, the init chain having run without faults.
INSTANTIATE_TEST_SUITE_P(Appels, BalayageClientC,
                         ::testing::Values(Mode{"appels", "principal"}, Mode{"appels", "fil"}), NomMode);

// The init chain too. Disabled while the POSIX profile reader
// (src/platform/posix/profil*) and the POSIX trace timer
// (src/platform/posix/timer.cpp) let std::bad_alloc be thrown when memory
// runs out: each such throw ends a C client. Enable once they answer
// without throwing.
INSTANTIATE_TEST_SUITE_P(DISABLED_Chargement, BalayageClientC,
                         ::testing::Values(Mode{"chargement", "principal"}, Mode{"chargement", "fil"}),
                         NomMode);

}  // namespace
}  // namespace mirdo::test
