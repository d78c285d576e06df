// The shipped drivers, loaded at run time by a C client whose allocations
// all fail from the n-th on (tests/aides/pilote_sans_memoire.c): every call
// answers a status, and the client ends normally. A driver that let a
// failed allocation throw would end it: a C++ runtime loaded with the driver
// cannot get the memory for its per-thread exception data (native, not
// under the sanitizers: tests/CMakeLists.txt).
#ifdef MIRDO_PILOTE_SANS_MEMOIRE
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "banc.h"
#include "pilote_test_controle.h"

namespace mirdo::test {
namespace {

// Runs the client; its one line of output, empty when it did not end normally.
std::string Client(const std::string &pilote, const std::string &texte, const char *message, int n)
{
    const std::string commande = std::string(MIRDO_PILOTE_SANS_MEMOIRE) + " '" +
                                 CheminPilote(pilote) + "' '" + texte + "' '" + message + "' " +
                                 std::to_string(n);
    FILE *sortie = popen(commande.c_str(), "r");
    if (sortie == nullptr)
        return "";
    char ligne[128] = {};
    const bool lue = std::fgets(ligne, sizeof ligne, sortie) != nullptr;
    const int statut = pclose(sortie);
    return lue && WIFEXITED(statut) && WEXITSTATUS(statut) == 0 ? std::string(ligne) : "";
}

TEST(PilotesSansMemoire, ChaqueAppelRepondUnStatut)
{
    Banc tcp(Sorte::Tcp, ReglagesServeur{});
    Banc serie(Sorte::Serie, ReglagesServeur{});
    ASSERT_EQ(tcp.Faute(), "");
    ASSERT_EQ(serie.Faute(), "");
    struct Cas {
        const char *pilote;
        std::string texte;
        const char *message;
    };
    const Cas cas[] = {
        {"pilote_tcp", tcp.Texte("FIN=0D"), "E\r"},
        {"pilote_serie", serie.Texte("FIN=0D"), "E\r"},
        {"pilote_simule", "MODE=CMD LAT=1", "V"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.pilote);
        for (int n = 1; n <= 12; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Client(c.pilote, c.texte, c.message, n).compare(0, 8, "connect "), 0);
        }
        // With memory, the same calls go through.
        EXPECT_EQ(Client(c.pilote, c.texte, c.message, 0), "connect 0000 exchange 0000 0000\n");
    }
}

}  // namespace
}  // namespace mirdo::test
#endif
