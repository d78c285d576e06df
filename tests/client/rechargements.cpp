// A host that loads and unloads the library over and over, as one that
// reloads it to read a new mirdo.ini: every load works, and the cycles leave
// nothing of the process's behind. The slots watched are those a runtime
// linked into the library or a driver would take once per load: the
// thread-local slots on Windows (TlsAlloc), the file descriptors on POSIX.
#include <gtest/gtest.h>

#include <string>

#include "bibliotheque_client.h"
#include "mirdo.h"

namespace mirdo::test {
namespace {

std::string ConfigSimulee(const std::string &pilote)
{
    return "[CONFIG]\nNbCanaux=1\n[Canal1]\nTcanal=1\nIndex=1\nProtocole=3\nNbPAD=1\n"
           "[Canal1.PAD1]\nPAD=0\nNbLAD=1\n[Canal1.PAD1.LAD1]\nLAD=5\nNomLAD=LECT1\n"
           "[Protocole3]\nNomLib=" +
           pilote + "\n";
}

// About a thousand loads used to take every thread-local slot on Windows
// (a POSIX-threads runtime linked into the library and into the driver took
// one each per load), and the next load ended the process.
TEST(Rechargements, CinqMilleCyclesAvecLePiloteSimuleNeLaissentRien)
{
    RepertoireClient rep;
    rep.Ecrire("mirdo.ini", ConfigSimulee(rep.InstallerPilote("pilote_simule")));
    constexpr int CYCLES = 5000;
    unsigned apresLePremier = 0;
    for (int cycle = 0; cycle < CYCLES; ++cycle) {
        BibliothequeClient lib;
        ASSERT_TRUE(lib.Charger()) << "load " << cycle;
        uint16_t num = 0;
        uint8_t lad = 0;
        ASSERT_EQ(lib->ouvrirSession("A", "LECT1", &num, &lad), CR_OK) << "load " << cycle;
        const std::string liste = std::to_string(num) + ":3";
        char appli[17], lecteur[9];
        uint16_t exclusivite = 0;
        ASSERT_EQ(lib->debutExclusivite(liste.c_str(), appli, lecteur, &exclusivite), CR_OK);
        char message[] = "OK";
        char reponse[8] = {};
        uint32_t lgMessage = 2, lgReponse = sizeof reponse;
        ASSERT_EQ(lib->echange(num, 0, message, &lgMessage, reponse, &lgReponse), CR_OK);
        ASSERT_EQ(std::string(reponse, lgReponse), "OK");
        lib.Decharger();
        // The first cycle may leave what the process keeps once (the
        // system's own tables); none after it may add to that.
        if (cycle == 0)
            apresLePremier = PremierEmplacementLibre();
    }
    EXPECT_EQ(PremierEmplacementLibre(), apresLePremier);
}

}  // namespace
}  // namespace mirdo::test
