// The trace file on disk: replaced whole, never through a link planted under
// its name, deleted only when it is still the file the library wrote, and
// never seen cut, even by a process killed in the middle of a write.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "diag/trace.h"
#include "frame/etat.h"
#include "installation.h"
#include "mirdo.h"
#include "mirdo/rendu/decodage_trace.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace mirdo::test {
namespace {

namespace fs = std::filesystem;

class TraceFichier : public ::testing::Test {
protected:
    void Demarrer(const std::string &config)
    {
        inst.PiloteTest();
        inst.EcrireConfig(config + "[TRACE]\nFreqEnreg=1\n[DIR]\nDirExe=" + inst.Repertoire() +
                          "\n");
        ASSERT_TRUE(inst.Charger());
        char version[4];
        uint16_t nombre = 0;
        uint8_t table[8];
        ASSERT_EQ(LireVersion(version, &nombre, table), CR_TAILLE);
        ASSERT_EQ(etat.statutInit.load(), CR_OK);
    }
    bool Decode(size_t *taille = nullptr) const
    {
        const std::vector<uint8_t> octets = inst.LireFichier("mirdo.trc");
        if (taille != nullptr)
            *taille = octets.size();
        return !octets.empty() &&
               !outils::DecoderTrace(octets.data(), octets.size()).erreur.has_value();
    }
    Installation inst;
};

#ifndef _WIN32
// Channels of 10 PADs of 10 LADs, each with two aliases.
std::string GrandeConfiguration(int canaux)
{
    std::ostringstream ini;
    ini << "[CONFIG]\nNbCanaux=" << canaux << "\n";
    int numero = 0;
    for (int c = 1; c <= canaux; ++c) {
        ini << "[Canal" << c << "]\nTcanal=1\nIndex=" << c << "\nProtocole=1\nNbPAD=10\n";
        for (int p = 1; p <= 10; ++p) {
            ini << "[Canal" << c << ".PAD" << p << "]\nPAD=" << p << "\nNbLAD=10\n";
            for (int l = 1; l <= 10; ++l) {
                ++numero;
                ini << "[Canal" << c << ".PAD" << p << ".LAD" << l << "]\nLAD=" << l << "\nNomLAD=N"
                    << numero << "\nNbAlias=2\nNomAlias1=A" << numero << "\nNomAlias2=B" << numero
                    << "\n";
            }
        }
    }
    ini << "[Protocole1]\nNomLib=" << FichierPilote("pilote_test") << "\n";
    return ini.str();
}
#endif

TEST_F(TraceFichier, UnFichierMisALaPlaceParUnAutreResteALArret)
{
    Demarrer(ConfigSimple({"LECT1"}));
    ASSERT_TRUE(Decode());
    fs::remove(inst.Chemin("mirdo.trc"));
    inst.EcrireFichier("mirdo.trc", "autre programme");
    EXPECT_EQ(inst.Decharger(), 0);
    EXPECT_TRUE(inst.Existe("mirdo.trc"));
}

TEST_F(TraceFichier, SonPropreFichierSupprimeALArret)
{
    Demarrer(ConfigSimple({"LECT1"}));
    ASSERT_EQ(EcrireTrace(), CR_OK);
    EXPECT_TRUE(Decode());
    EXPECT_EQ(inst.Decharger(), 0);
    EXPECT_FALSE(inst.Existe("mirdo.trc"));
    // Nothing else left in the directory by the writes.
    for (const auto &entree : fs::directory_iterator(inst.Repertoire()))
        EXPECT_EQ(entree.path().extension().string() == ".tmp", false) << entree.path();
}

#ifndef _WIN32
TEST_F(TraceFichier, LienPlanteRemplaceSaCibleIntacte)
{
    const fs::path cible = fs::path(inst.Repertoire()) / "ailleurs" / "cible";
    fs::create_directories(cible.parent_path());
    inst.EcrireFichier("ailleurs/cible", "intact");
    fs::create_symlink(cible, inst.Chemin("mirdo.trc"));
    Demarrer(ConfigSimple({"LECT1"}));
    EXPECT_FALSE(fs::is_symlink(inst.Chemin("mirdo.trc")));
    EXPECT_TRUE(Decode());
    EXPECT_EQ(inst.LireFichier("ailleurs/cible"),
              std::vector<uint8_t>({'i', 'n', 't', 'a', 'c', 't'}));
    // A link planted again after the write is not the library's file: it
    // stays, and so does its target.
    fs::remove(inst.Chemin("mirdo.trc"));
    fs::create_symlink(cible, inst.Chemin("mirdo.trc"));
    EXPECT_EQ(inst.Decharger(), 0);
    EXPECT_TRUE(fs::is_symlink(inst.Chemin("mirdo.trc")));
    EXPECT_TRUE(fs::exists(cible));
}

// A process killed at random moments of rewrites of a large store (20
// channels, 8,220 records, about 185 kB) leaves under the trace's name a file
// that decodes whole, every time.
TEST_F(TraceFichier, ProcessusTueEnPleineEcritureJamaisDeFichierCoupe)
{
    Demarrer(GrandeConfiguration(20));
    size_t attendue = 0;
    ASSERT_TRUE(Decode(&attendue));
    ASSERT_GT(attendue, 150000u);
    std::mt19937 alea(12345);
    for (int essai = 0; essai < 30; ++essai) {
        int tube[2];
        ASSERT_EQ(pipe(tube), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(tube[0]);
            for (bool premiere = true;; premiere = false) {
                EcrireTrace();
                if (premiere && write(tube[1], "1", 1) != 1)
                    _exit(1);
            }
        }
        ASSERT_GT(pid, 0);
        close(tube[1]);
        char octet = 0;
        ASSERT_EQ(read(tube[0], &octet, 1), 1);  // the child is rewriting
        close(tube[0]);
        // The moment of the kill is the test's random input, not a wait.
        for (volatile uint32_t n = alea() % 2000000; n > 0; n = n - 1) {
        }
        kill(pid, SIGKILL);
        int statut = 0;
        ASSERT_EQ(waitpid(pid, &statut, 0), pid);
        size_t taille = 0;
        EXPECT_TRUE(Decode(&taille)) << essai;
        EXPECT_EQ(taille, attendue) << essai;
    }
}
#endif

}  // namespace
}  // namespace mirdo::test
