// Odd files where the configuration or a driver is expected: a directory, a
// FIFO, a NomLib value longer than any path. None may hold the
// initialisation, nor name another file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cycle/demarrage.h"
#include "frame/etat.h"
#include "installation.h"
#include "mirdo.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace mirdo::test {
namespace {

namespace fs = std::filesystem;

std::string ConfigAvecNomLib(const std::string &nomLib)
{
    return "[CONFIG]\nNbCanaux=1\n[Canal1]\nTcanal=1\nIndex=1\nProtocole=1\nNbPAD=1\n"
           "Caracteristiques=CARAC1\n[Canal1.PAD1]\nPAD=0\nNbLAD=1\n[Canal1.PAD1.LAD1]\nLAD=1\n"
           "NomLAD=LECT1\n[Protocole1]\nNomLib=" +
           nomLib + "\n";
}

uint16_t Ouvrir()
{
    uint16_t num = 0;
    uint8_t lad = 0;
    return OuvrirSession("APPLI", "LECT1", &num, &lad);
}

TEST(FichiersSinguliers, UnRepertoireNommeMirdoIniEstUneConfigurationAbsente)
{
    Installation inst;
    fs::create_directory(inst.Chemin("mirdo.ini"));
    ASSERT_TRUE(inst.Charger());
    EXPECT_EQ(InitialiserSiEnAttente(), CR_CONFIG_ABSENTE);
}

TEST(FichiersSinguliers, UnRepertoireNommeCommeLePiloteEstUnPiloteAbsent)
{
    Installation inst;
    fs::create_directory(inst.Chemin("rep.so"));
    inst.EcrireConfig(ConfigAvecNomLib("rep.so"));
    ASSERT_TRUE(inst.Charger());
    EXPECT_EQ(InitialiserSiEnAttente(), CR_OK);
    EXPECT_EQ(Ouvrir(), CR_CANAL_HORS_SERVICE);
}

#ifndef _WIN32
// Opened for reading, a FIFO would wait for a writer for ever: the
// initialisation answers at once instead (a hang fails by the test's time
// limit).
TEST(FichiersSinguliers, UneFifoNeBloquePasLInitialisation)
{
    {
        Installation inst;
        ASSERT_EQ(mkfifo(inst.Chemin("mirdo.ini").c_str(), 0600), 0);
        ASSERT_TRUE(inst.Charger());
        EXPECT_EQ(InitialiserSiEnAttente(), CR_CONFIG_ABSENTE);
    }
    {
        Installation inst;
        ASSERT_EQ(mkfifo(inst.Chemin("fifo.so").c_str(), 0600), 0);
        inst.EcrireConfig(ConfigAvecNomLib("fifo.so"));
        ASSERT_TRUE(inst.Charger());
        EXPECT_EQ(InitialiserSiEnAttente(), CR_OK);
        EXPECT_EQ(Ouvrir(), CR_CANAL_HORS_SERVICE);
    }
}
#endif

// With a short Windows directory ("./", the test's own directory being the
// current one), a NomLib value cut to 255 characters would name the driver
// file itself. Cut or not, a value that long is no driver; the same 255
// characters alone do name it.
TEST(FichiersSinguliers, UnNomLibTropLongNeNommeJamaisUnAutreFichier)
{
    Installation inst;
    // "././..././pilote_xxx...x.so": 255 characters that name the driver.
    const std::string extension = FichierPilote("p").substr(1);
    std::string prefixe;
    for (int i = 0; i < 100; ++i)
        prefixe += "./";
    const std::string nom =
        "pilote_" + std::string(255 - prefixe.size() - 7 - extension.size(), 'x') + extension;
    inst.InstallerPilote("pilote_test", nom);
    const std::string chemin = prefixe + nom;
    ASSERT_EQ(chemin.size(), 255u);
    const fs::path avant = fs::current_path();
    fs::current_path(inst.Repertoire());
    inst.plateforme().repertoire = ".";
    struct Cas {
        std::string nomLib;
        uint16_t attendu;
    } cas[] = {{chemin, CR_OK},
               {chemin + "/suite", CR_CANAL_HORS_SERVICE},
               {chemin + std::string(100, 'x'), CR_CANAL_HORS_SERVICE}};
    for (const Cas &c : cas) {
        inst.EcrireConfig(ConfigAvecNomLib(c.nomLib));
        ASSERT_TRUE(inst.Charger());
        ASSERT_EQ(InitialiserSiEnAttente(), CR_OK) << c.nomLib.size();
        EXPECT_EQ(Ouvrir(), c.attendu) << c.nomLib.size();
    }
    inst.Decharger();
    fs::current_path(avant);
}

}  // namespace
}  // namespace mirdo::test
