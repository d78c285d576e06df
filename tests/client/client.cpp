// The real library loaded at run time, as a client application loads it:
// its exports, its version, its private state per load.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bibliotheque_client.h"
#include "pilote_test_controle.h"

namespace mirdo::test {
namespace {

// One channel with one reader, LECT1, at LAD 5. The channel's Protocole=3 leads to the section
// [Protocole3], whose NomLib is the driver file given, so the two numbers must change together.
std::string Config(const std::string &pilote)
{
    return "[CONFIG]\nNbCanaux=1\n[Canal1]\nTcanal=1\nIndex=1\nProtocole=3\nNbPAD=1\n"
           "[Canal1.PAD1]\nPAD=0\nNbLAD=1\n[Canal1.PAD1.LAD1]\nLAD=5\nNomLAD=LECT1\n"
           "[Protocole3]\nNomLib=" +
           pilote + "\n";
}

TEST(Client, LesDixAppelsSontExportesEtRienDAutre)
{
    // Declared before the library, so it is destroyed after it: the directory outlives the load in
    // every test that follows this order.
    RepertoireClient rep;
    BibliothequeClient lib;
    ASSERT_TRUE(lib.Charger());
    const char *noms[] = {"OuvrirSession", "FermerSession", "DebutExclusivite", "FinExclusivite",
                          "EcritContexte", "LitContexte",   "Echange",          "usDump",
                          "LireVersion",   "InitMirdo"};
    for (const char *nom : noms)
        EXPECT_NE(lib.Symbole(nom), nullptr) << nom;
    // Neither a stdcall-decorated name (16 bytes for four 32-bit arguments) nor a C++ mangled one
    // may resolve; the plain C name is the one that clients look up.
    EXPECT_EQ(lib.Symbole("OuvrirSession@16"), nullptr);
    EXPECT_EQ(lib.Symbole("_ZN5mirdo4etatE"), nullptr);
    EXPECT_EQ(lib.Symbole("AttacherProcessus"), nullptr);
}

TEST(Client, VersionSansConfiguration)
{
    RepertoireClient rep;
    BibliothequeClient lib;
    ASSERT_TRUE(lib.Charger());
    char version[4] = {};
    // Starts at 1, the room in the 8-byte table, so the 0 checked below proves that the call wrote
    // the count.
    uint16_t nombre = 1;
    uint8_t table[8];
    EXPECT_EQ(lib->lireVersion(version, &nombre, table), CR_CONFIG_ABSENTE);
    // The version is filled in even though the call reports a missing configuration. It has no
    // terminator, hence the explicit length of 4.
    EXPECT_EQ(std::string(version, 4), "0305");
    EXPECT_EQ(nombre, 0);
    uint16_t num = 0;
    uint8_t lad = 0;
    EXPECT_EQ(lib->ouvrirSession("A", "LECT1", &num, &lad), CR_CONFIG_ABSENTE);
}

TEST(Client, ChaqueChargementRepartDeZero)
{
    RepertoireClient rep;
    const std::string pilote = rep.InstallerPilote("pilote_test");
    // Opened on the very file that mirdo.ini will name, so that the control and the library deal
    // with the same driver.
    PiloteTestControle controle(rep.Chemin() + pilote);
    ASSERT_TRUE(controle.Pret());
    BibliothequeClient lib;
    ASSERT_TRUE(lib.Charger());
    uint16_t num = 0, ex = 0;
    uint8_t lad = 0;
    // No mirdo.ini has been written yet. This failure belongs to the current load, which is why
    // the library is unloaded before the file is added.
    EXPECT_EQ(lib->ouvrirSession("A", "LECT1", &num, &lad), CR_CONFIG_ABSENTE);
    lib.Decharger();
    // A new load reads the file that is now there, with numbers from 1 again.
    rep.Ecrire("mirdo.ini", Config(pilote));
    ASSERT_TRUE(lib.Charger());
    ASSERT_EQ(lib->ouvrirSession("A", "LECT1", &num, &lad), CR_OK);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(lad, 5);
    // A second application may open the same reader; it gets the next number, 2.
    ASSERT_EQ(lib->ouvrirSession("B", "LECT1", &num, &lad), CR_OK);
    EXPECT_EQ(num, 2);
    // Forgets the driver calls made so far, so the list compared below holds just those made by
    // the unload.
    controle.Reinitialiser();
    // Unloading with sessions open disconnects the channel and terminates
    // the driver.
    lib.Decharger();
    // Two sessions were open on the one channel, yet a single disconnect is expected, and it must
    // come before the termination.
    EXPECT_EQ(controle.PointsAppeles(), (std::vector<std::string>{"ProDisconnect", "ProTermin"}));
    ASSERT_TRUE(lib.Charger());
    ASSERT_EQ(lib->ouvrirSession("B", "LECT1", &num, &lad), CR_OK);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(lib->fermerSession(num, &ex), CR_OK);
}

TEST(Client, ScenarioCompletParLesExports)
{
    RepertoireClient rep;
    const std::string pilote = rep.InstallerPilote("pilote_test");
    rep.Ecrire("mirdo.ini", Config(pilote));
    PiloteTestControle controle(rep.Chemin() + pilote);
    BibliothequeClient lib;
    ASSERT_TRUE(lib.Charger());
    uint16_t num = 0, x = 0;
    uint8_t lad = 0;
    ASSERT_EQ(lib->ouvrirSession("APPLI", "LECT1", &num, &lad), CR_OK);
    // Pairs the session number with 3, so session 1 gives "1:3".
    const std::string liste = std::to_string(num) + ":3";
    char appli[17], lecteur[9];
    ASSERT_EQ(lib->debutExclusivite(liste.c_str(), appli, lecteur, &x), CR_OK);
    char message[] = "BONJOUR";
    // The lengths go by address: lgReponse enters as the buffer's capacity, 16, and comes back as
    // the reply's size, 7. The message's 7 leaves out its terminator.
    uint32_t lgMessage = 7, lgReponse = 16;
    char reponse[16] = {};
    ASSERT_EQ(lib->echange(num, 0, message, &lgMessage, reponse, &lgReponse), CR_OK);
    EXPECT_EQ(std::string(reponse, lgReponse), "BONJOUR");
    // Three of the seven characters are stored, "BON".
    uint16_t taille = 3;
    ASSERT_EQ(lib->ecritContexte(2, num, message, &taille), CR_OK);
    uint16_t rang = 1, lg = 64;
    uint8_t enr[64];
    // lg goes in as the 64 bytes available and returns as the 60 written; the record begins with
    // the application name, null-terminated.
    ASSERT_EQ(lib->dump(1, num, &rang, &lg, enr), CR_OK);
    EXPECT_EQ(lg, 60);
    EXPECT_STREQ(reinterpret_cast<char *>(enr), "APPLI");
    ASSERT_EQ(lib->finExclusivite(x), CR_OK);
    uint16_t ex = 0;
    EXPECT_EQ(lib->fermerSession(num, &ex), CR_OK);
    char version[4];
    // Room for two entries of 8 bytes. One comes back: the protocol number in its first byte and
    // the driver's version at offset 4, four characters without a terminator.
    uint16_t nombre = 2;
    uint8_t table[16];
    ASSERT_EQ(lib->lireVersion(version, &nombre, table), CR_OK);
    ASSERT_EQ(nombre, 1);
    EXPECT_EQ(table[0], 3);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(table + 4), 4), "T001");
}

#ifndef _WIN32
// A shared object cannot refuse to load: without a usable directory every
// call answers that the configuration is missing.
TEST(Client, RepertoireInutilisable)
{
    const std::string trop(300, 'r');
    for (const char *valeur : {"", trop.c_str()}) {
        // Set before Charger, since the variable is read at load. The library goes out of scope at
        // the end of each turn, so the next value meets a new load.
        FixerRepertoireWindows(valeur);
        BibliothequeClient lib;
        ASSERT_TRUE(lib.Charger());
        char version[4] = {};
        uint16_t nombre = 0;
        uint8_t table[8];
        EXPECT_EQ(lib->lireVersion(version, &nombre, table), CR_CONFIG_ABSENTE);
        EXPECT_EQ(lib->initMirdo(0, 0), CR_CONFIG_ABSENTE);
        EXPECT_EQ(lib->finExclusivite(1), CR_CONFIG_ABSENTE);
    }
    // No RepertoireClient exists here to unset the variable on the way out, and a later test would
    // inherit the last value.
    FixerRepertoireWindows(nullptr);
}
#endif

}  // namespace
}  // namespace mirdo::test

// The tool's demo, as a person runs it: on Windows it installs the example in
// the Windows directory (these tests run one at a time) and removes it after.
#include <sstream>

#include "mirdo/commandes/commandes.h"

namespace mirdo::test {
namespace {

// Runs the command in this process with both streams captured. The fragments may come in any
// order, and a failed check prints the whole output; "!!" must not appear anywhere in it.
TEST(ClientOutil, DemoDeBoutEnBout)
{
    std::ostringstream sortie, erreurs;
    outils::Console console{sortie, erreurs};
    EXPECT_EQ(outils::ExecuterMirdo({"demo"}, console), outils::SORTIE_SUCCES) << erreurs.str();
    const std::string texte = sortie.str();
    for (const char *attendu : {"CR_CONFLIT_EXCLUSIVITE", "SIMULE S100", "ticket 0042", "Channels",
                                "the trace file is gone"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    EXPECT_EQ(texte.find("!!"), std::string::npos) << texte;
}

}  // namespace
}  // namespace mirdo::test
