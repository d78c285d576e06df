// Driver loading, channel start-up and shutdown, observed through the
// exported calls, LireVersion's table and the recording driver's journal.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/etat.h"
#include "mirdo.h"
#include "services_essai.h"

namespace mirdo::test {
namespace {

// Channels of the given types and index texts, each with one PAD 0 and one
// LAD named after its channel ("L1", "L2", ...), on the protocols given.
std::string Canaux(const std::vector<std::string> &index, const std::vector<int> &protocoles,
                   const std::string &extra = "")
{
    // Channel i gets type i, so Canaux({"1", "5"}, {4, 5}) describes type 1 with index 1 on
    // protocol 4 and type 2 with index 5 on protocol 5. The protocols must be at least as many as
    // the index texts. The driver sections come last, through extra.
    std::string ini = "[CONFIG]\nNbCanaux=" + std::to_string(index.size()) + "\n";
    for (size_t i = 0; i < index.size(); ++i) {
        const std::string c = "Canal" + std::to_string(i + 1);
        ini += "[" + c + "]\nTcanal=" + std::to_string(i + 1) + "\nIndex=" + index[i] +
               "\nProtocole=" + std::to_string(protocoles[i]) + "\nNbPAD=1\n[" + c +
               ".PAD1]\nPAD=0\nNbLAD=1\n[" + c + ".PAD1.LAD1]\nLAD=1\nNomLAD=L" +
               std::to_string(i + 1) + "\n";
    }
    return ini + extra;
}

std::string Protocole(int p, const std::string &fichier)
{
    return "[Protocole" + std::to_string(p) + "]\nNomLib=" + fichier + "\n";
}

// Adds to the services fixture a start made in one step from a configuration text. Each Init loads
// the library again, so one test can compare several configurations.
class Demarrage : public ServicesEssai {
protected:
    uint16_t Init(const std::string &config, uint32_t type = 0, uint32_t index = 0)
    {
        inst.EcrireConfig(config);
        EXPECT_TRUE(inst.Charger());
        // The chain is started by InitMirdo and not by a session call, so the test sees the status
        // of the chain itself.
        return InitMirdo(type, index);
    }
    std::vector<std::string> Versions()
    {
        char version[4];
        // Ten entries of 8 bytes fill the 80 bytes of the table exactly; the two numbers must
        // change together.
        uint16_t nombre = 10;
        uint8_t table[80];
        LireVersion(version, &nombre, table);
        std::vector<std::string> v;
        // Each entry becomes its protocol, a colon and the four version characters at offset 4, as
        // in 4:T001.
        for (uint16_t i = 0; i < nombre; ++i)
            v.push_back(std::to_string(table[i * 8]) + ":" +
                        std::string(reinterpret_cast<char *>(table + i * 8 + 4), 4));
        return v;
    }
    const std::string test = FichierPilote("pilote_test");
};

TEST_F(Demarrage, UnProtocolePourDeuxCanauxChargeUneFois)
{
    ASSERT_EQ(Init(Canaux({"1", "2"}, {4, 4}, Protocole(4, test))), CR_OK);
    // Both channels use protocol 4, so the driver is identified and initialised once, not once per
    // channel.
    EXPECT_EQ(pilote->PointsAppeles(), (std::vector<std::string>{"ProIdentify", "ProInit"}));
    EXPECT_EQ(Versions(), std::vector<std::string>{"4:T001"});
    const AppelPilote init = pilote->Journal()[1];
    // ProInit gets the protocol number and a zero, and the full path of the configuration file as
    // its data.
    EXPECT_EQ(init.arguments, (std::vector<uint32_t>{4, 0}));
    EXPECT_EQ(std::string(init.donnees.begin(), init.donnees.end()), inst.Chemin("mirdo.ini"));
    EXPECT_EQ(Ouvrir("A", "L1"), CR_OK);
    EXPECT_EQ(Ouvrir("A", "L2"), CR_OK);
}

TEST_F(Demarrage, ProInitSansLaMarqueEtCurseursRestaures)
{
    bool marqueLibre = false;
    pilote->InstallerRappel([&](const std::string &p) {
        // The driver is called with the busy mark free. As the variable is written at each
        // ProInit, the check covers the last one.
        if (p == "ProInit")
            marqueLibre = !etat.occupe.Tenue();
    });
    // Canal1 and Canal3 share protocol 4 while Canal2 uses 5, so a channel is started both with
    // and without a ProInit of its own. With the mark free during ProInit, the library's cursors
    // may move; they must be back in place before the next channel is handled.
    ASSERT_EQ(Init(Canaux({"1", "2", "3"}, {4, 5, 4}, Protocole(4, test) + Protocole(5, test))),
              CR_OK);
    EXPECT_TRUE(marqueLibre);
    // Each channel after a ProInit was still started with its own record.
    EXPECT_EQ(Ouvrir("A", "L1"), CR_OK);
    EXPECT_EQ(Ouvrir("A", "L2"), CR_OK);
    EXPECT_EQ(Ouvrir("A", "L3"), CR_OK);
    EXPECT_EQ(Versions(), (std::vector<std::string>{"4:T001", "5:T001"}));
}

TEST_F(Demarrage, IdentificationRefuseeCanalQuandMemeEnService)
{
    pilote->FixerStatut("ProIdentify", 0, 1);
    ASSERT_EQ(Init(Canaux({"1"}, {4}, Protocole(4, test))), CR_OK);
    // A driver that refuses ProIdentify is left out of the version table, but it stays loaded and
    // its channel opens.
    EXPECT_TRUE(Versions().empty());
    EXPECT_EQ(Ouvrir("A", "L1"), CR_OK);
}

// One way of naming a driver file, whether that file is really there, and what a session on the
// channel using it gets.
struct CasBibliotheque {
    const char *nom;
    const char *copie;      // the driver installed under this name ("" none)
    const char *nomLib;     // what the configuration names
    uint16_t statutCanal2;  // OuvrirSession on the first channel of the list
};

class Bibliotheques : public Demarrage, public ::testing::WithParamInterface<CasBibliotheque> {};

// Canal2 is first in the list: it loads the driver of protocol 6; Canal1
// runs on pilote_test's protocol 4 and keeps the chain going.
TEST_P(Bibliotheques, PiloteAbsentOuRefuse)
{
    const CasBibliotheque &c = GetParam();
    // An empty copie installs nothing, so that the named file is missing. A name containing
    // "incomplet" selects the driver of that name, any other one the complete driver.
    if (c.copie[0] != '\0')
        inst.InstallerPilote(std::string(c.copie).find("incomplet") != std::string::npos
                                 ? "pilote_incomplet"
                                 : "pilote_test",
                             c.copie);
    const std::string protocole6 = c.nomLib[0] == '\0' ? "" : Protocole(6, c.nomLib);
    // The start succeeds in every case, because the fault lies on Canal2 and Canal1 is sound. Only
    // the session call on L2 shows it.
    ASSERT_EQ(Init(Canaux({"1", "2"}, {4, 6}, Protocole(4, test) + protocole6)), CR_OK);
    EXPECT_EQ(Ouvrir("A", "L2"), c.statutCanal2);
    EXPECT_EQ(Ouvrir("A", "L1"), CR_OK);
}

// A file that cannot be loaded, mirdo.ini included since it exists but is no library, puts the
// channel out of service. So does a name ending in w16, in either case, although the copy under it
// is a complete driver. A library that loads but is incomplete gives a different status.
INSTANTIATE_TEST_SUITE_P(
    Demarrage, Bibliotheques,
    ::testing::Values(
        CasBibliotheque{"SansSection", "", "", CR_CANAL_HORS_SERVICE},
        CasBibliotheque{"FichierAbsent", "", "absent.bin", CR_CANAL_HORS_SERVICE},
        CasBibliotheque{"NomW16", "drvw16.bin", "drvw16.bin", CR_CANAL_HORS_SERVICE},
        CasBibliotheque{"NomMajusculeW16", "DRVW16.bin", "DRVW16.bin", CR_CANAL_HORS_SERVICE},
        CasBibliotheque{"PasUneBibliotheque", "", "mirdo.ini", CR_CANAL_HORS_SERVICE},
        CasBibliotheque{"Incomplet", "incomplet.bin", "incomplet.bin", CR_PILOTE_NON_INITIALISE},
        CasBibliotheque{"Present", "autre.bin", "autre.bin", CR_OK}),
    [](const ::testing::TestParamInfo<CasBibliotheque> &p) { return p.param.nom; });

// The same file name, x.bin, can be in both folders. The two drivers give different statuses, so
// the expected one tells which file was loaded.
struct CasInstalles {
    const char *nom;
    const char *dansWindows;  // the driver copied into the Windows directory as x.bin ("" none)
    const char *installe;     // the driver in the installed drivers' folder as x.bin ("" none)
    uint16_t statut;          // OuvrirSession on the channel of protocol 6
};

class PilotesInstalles : public Demarrage, public ::testing::WithParamInterface<CasInstalles> {};

// A NomLib missing from the Windows directory is taken from the installed
// drivers' folder (where the platform has one); the Windows directory's own
// file wins. pilote_incomplet tells which file was loaded: 0x8009.
TEST_P(PilotesInstalles, NomLibAbsentDuRepertoireWindows)
{
    const CasInstalles &c = GetParam();
    const std::string dossier = inst.Chemin("installes");
    std::filesystem::create_directory(dossier);
    // The folder is given with its separator at the end, and before Init, which loads the library
    // and its drivers.
    inst.plateforme().repertoirePilotes = dossier + inst.plateforme().Separateur();
    if (c.dansWindows[0] != '\0')
        inst.InstallerPilote(c.dansWindows, "x.bin");
    if (c.installe[0] != '\0')
        inst.InstallerPilote(c.installe,
                             std::string("installes") + inst.plateforme().Separateur() + "x.bin");
    ASSERT_EQ(Init(Canaux({"1", "2"}, {4, 6}, Protocole(4, test) + Protocole(6, "x.bin"))), CR_OK);
    EXPECT_EQ(Ouvrir("A", "L2"), c.statut);
}

// In LeRepertoireWindowsGagne the complete driver is in the Windows directory and the incomplete
// one in the other folder, so CR_OK proves the order of the search. InstalleCharge leaves only the
// incomplete one, and its own status shows that the second folder was really used.
INSTANTIATE_TEST_SUITE_P(
    Demarrage, PilotesInstalles,
    ::testing::Values(
        CasInstalles{"SeulementInstalle", "", "pilote_test", CR_OK},
        CasInstalles{"LeRepertoireWindowsGagne", "pilote_test", "pilote_incomplet", CR_OK},
        CasInstalles{"InstalleCharge", "", "pilote_incomplet", CR_PILOTE_NON_INITIALISE},
        CasInstalles{"NullePart", "", "", CR_CANAL_HORS_SERVICE}),
    [](const ::testing::TestParamInfo<CasInstalles> &p) { return p.param.nom; });

TEST_F(Demarrage, CheminDePiloteTropLongJamaisCoupe)
{
    // The name is sized so that directory and name make exactly 260 characters: a directory of 40
    // gets 220 letters.
    const std::string longNom(260 - inst.Repertoire().size(), 'p');
    ASSERT_EQ(Init(Canaux({"1"}, {4}, Protocole(4, longNom))), CR_OK);
    // The path is too long and the driver is not loaded; a path cut short could have named another
    // file. Only the channel suffers, as the start answered CR_OK.
    EXPECT_EQ(Ouvrir("A", "L1"), CR_CANAL_HORS_SERVICE);
}

TEST_F(Demarrage, PiloteIncompletDonne8014PourLeCanalDeLInstance)
{
    inst.InstallerPilote("pilote_incomplet", "incomplet.bin");
    // The incomplete driver that left the start untouched on Canal2 is here on the only channel,
    // and its status comes back from InitMirdo.
    EXPECT_EQ(Init(Canaux({"1"}, {4}, Protocole(4, "incomplet.bin"))), CR_PILOTE_INCOMPLET);
}

TEST_F(Demarrage, BibliothequeAbsenteArreteLaChaineSiLIndexEstCeluiDeLInstance)
{
    // Init asks for index 0 by default. The channel with index 0 matches it, so its missing
    // library becomes the status of the start; with index 1 the same fault stays with the channel.
    EXPECT_EQ(Init(Canaux({"0"}, {4}, Protocole(4, "absent.bin"))), CR_PILOTE_NON_CHARGE);
    EXPECT_EQ(Init(Canaux({"1"}, {4}, Protocole(4, "absent.bin"))), CR_OK);
}

struct CasIndex {
    const char *index;
    bool enService;
};

class Index : public Demarrage, public ::testing::WithParamInterface<CasIndex> {};

TEST_P(Index, NumeroDIndexDe1A63)
{
    // The channel under test is Canal2, so that its status stays its own.
    ASSERT_EQ(Init(Canaux({"1", GetParam().index}, {4, 4}, Protocole(4, test))), CR_OK);
    // An index out of range does not stop the start: the channel exists and is found by its reader
    // name, but it is out of service.
    EXPECT_EQ(Ouvrir("A", "L2"), GetParam().enService ? CR_OK : CR_CANAL_HORS_SERVICE);
}

// The limits are tested on both sides: 0 and 64 are refused, 1 and 63 accepted. The text is read
// up to the first character that is not a digit, so 7x counts as 7 while abc gives no usable
// number.
INSTANTIATE_TEST_SUITE_P(Demarrage, Index,
                         ::testing::Values(CasIndex{"0", false}, CasIndex{"64", false},
                                           CasIndex{"abc", false}, CasIndex{"99", false},
                                           CasIndex{"63", true}, CasIndex{"1", true},
                                           CasIndex{"7x", true}));

TEST_F(Demarrage, FauteDuCanal1AtteintLaChaine)
{
    // The bad index is now on Canal1, and its status becomes that of the whole start. It is kept,
    // so even L2, whose own channel is well described, gets it.
    EXPECT_EQ(Init(Canaux({"99", "2"}, {4, 4}, Protocole(4, test))), CR_CONFIG_CANAL);
    EXPECT_EQ(Ouvrir("A", "L2"), CR_CONFIG_CANAL);
}

// A line to add to the channel's section, or none, and the text the driver must receive before it
// is filled up with zeros.
struct CasCaracteristiques {
    std::string ligne;
    std::string attendu;
};

class Caracteristiques : public Demarrage,
                         public ::testing::WithParamInterface<CasCaracteristiques> {};

TEST_P(Caracteristiques, TrenteOctetsAuPilote)
{
    std::string config = Canaux({"1"}, {4}, Protocole(4, test));
    // The line has to land inside the [Canal1] section, so it is slipped in right after NbPAD; 8
    // is the length of "NbPAD=1" and its line end.
    config.replace(config.find("NbPAD=1\n"), 8, "NbPAD=1\n" + GetParam().ligne);
    ASSERT_EQ(Init(config), CR_OK);
    ASSERT_EQ(Ouvrir("A", "L1"), CR_OK);
    const std::vector<AppelPilote> journal = pilote->Journal();
    // The characteristics travel with ProConnect, which the first session on a channel triggers
    // and which must be the last call recorded.
    ASSERT_EQ(journal.back().pointEntree, "ProConnect");
    std::string attendu = GetParam().attendu;
    // The driver gets 30 bytes whatever the length of the text, so the expected value is filled
    // with zeros and compared over its full length.
    attendu.resize(30, '\0');
    EXPECT_EQ(std::string(journal.back().donnees.begin(), journal.back().donnees.end()), attendu);
}

// A question mark at the start makes the whole value empty, but further on it is an ordinary
// character. Forty characters are cut to 30.
INSTANTIATE_TEST_SUITE_P(Demarrage, Caracteristiques,
                         ::testing::Values(CasCaracteristiques{"", ""},
                                           CasCaracteristiques{"Caracteristiques=?abc\n", ""},
                                           CasCaracteristiques{"Caracteristiques=ab?c\n", "ab?c"},
                                           CasCaracteristiques{
                                               "Caracteristiques=" + std::string(40, 'c') + "\n",
                                               std::string(30, 'c')}));

TEST_F(Demarrage, FiltreDInitMirdo)
{
    // The three channels have types 1, 2 and 3 and indexes 1, 2 and 5, each on its own protocol,
    // so the driver calls tell them apart.
    const std::string config = Canaux({"1", "2", "5"}, {4, 5, 6},
                                      Protocole(4, test) + Protocole(5, test) + Protocole(6, test));
    // Type 3, index 5: Canal3 only.
    ASSERT_EQ(Init(config, 3, 5), CR_OK);
    EXPECT_EQ(Versions().size(), 3u);  // every driver in use loaded and identified
    // Only protocol 6, that of Canal3, is initialised, although all three drivers were loaded and
    // identified.
    std::vector<std::string> inits = Appels("ProInit");
    EXPECT_EQ(inits, std::vector<std::string>{"6,0"});
    // The channels left out by the filter are out of service, not unknown, and a session call does
    // not start them later.
    EXPECT_EQ(Ouvrir("A", "L1"), CR_CANAL_HORS_SERVICE);
    EXPECT_EQ(Ouvrir("A", "L2"), CR_CANAL_HORS_SERVICE);
    EXPECT_EQ(Ouvrir("A", "L3"), CR_OK);
}

TEST_F(Demarrage, FiltreDInitMirdoPiloteRefuseArreteLaChaine)
{
    pilote->FixerStatut("ProInit", 0, 0x44);
    const std::string config = Canaux({"1", "5"}, {4, 5}, Protocole(4, test) + Protocole(5, test));
    // Type 2 and index 5 select the second channel. As it is the one asked for, the driver's own
    // status, 0x44, comes back unchanged from InitMirdo.
    EXPECT_EQ(Init(config, 2, 5), 0x44);
}

TEST_F(Demarrage, ArretDeconnecteLesCanauxAvecSessionsEtTermineLesPilotes)
{
    ASSERT_EQ(Init(Canaux({"1", "2"}, {4, 4}, Protocole(4, test))), CR_OK);
    uint16_t s = 0, ex = 0;
    ASSERT_EQ(Ouvrir("A", "L1", &s), CR_OK);
    ASSERT_EQ(Ouvrir("A", "L2"), CR_OK);
    // The only session on L1 is closed before the unload, so L2 alone is left with one. The unload
    // must therefore disconnect a single channel, the one of type 2 and index 2.
    ASSERT_EQ(FermerSession(s, &ex), CR_OK);
    // Clears the journal of the start and the openings, so that the checks below see only the
    // calls made from here on.
    pilote->Reinitialiser();
    bool marqueLibre = false;
    pilote->InstallerRappel([&](const std::string &p) {
        if (p == "ProDisconnect")
            marqueLibre = !etat.occupe.Tenue();
    });
    EXPECT_EQ(inst.Decharger(), 1);  // no trace timer was running
    EXPECT_EQ(Appels("ProDisconnect"), std::vector<std::string>{"2,2"});
    EXPECT_TRUE(marqueLibre);
    // ProTermin comes after the disconnection: a driver is ended only when its channels are
    // closed.
    EXPECT_EQ(pilote->PointsAppeles().back(), "ProTermin");
    EXPECT_EQ(inst.plateforme().AllocationsVivantes(), 0);
}

TEST_F(Demarrage, PiloteJamaisInitialiseDechargeSansProTermin)
{
    pilote->FixerStatut("ProInit", 0, 0x44);
    EXPECT_EQ(Init(Canaux({"1"}, {4}, Protocole(4, test))), 0x44);
    // The refused ProInit and the calls before it are cleared from the journal, so the count of 0
    // covers the unload alone. A driver that never started must not be sent ProTermin.
    pilote->Reinitialiser();
    inst.Decharger();
    EXPECT_EQ(pilote->NombreAppels(), 0u);
}

TEST_F(Demarrage, MemoireDesEtapes)
{
    // Raising the failing request: each step answers 0x0002 or its loader's
    // status, and a later load of the library starts again cleanly.
    const std::string config = Canaux({"1"}, {4}, Protocole(4, test));
    // Each turn lets one more request through before the failure and stops at the first start that
    // succeeds. The bound of 40 only keeps a start that never succeeds from looping for ever.
    for (uint64_t n = 1; n < 40; ++n) {
        inst.EcrireConfig(config);
        ASSERT_TRUE(inst.Charger());
        // Armed after the load, so that n counts the requests of InitMirdo, and disarmed before
        // the unload.
        inst.plateforme().EchouerAllocation(n);
        const uint16_t statut = InitMirdo(0, 0);
        inst.plateforme().EchouerAllocation(0);
        EXPECT_TRUE(statut == CR_OK || statut == CR_RESSOURCES || statut == CR_CONFIG_NOMBRE)
            << n << " " << statut;
        // The unload must give back everything, at whichever step the start stopped.
        inst.Decharger();
        EXPECT_EQ(inst.plateforme().AllocationsVivantes(), 0) << n;
        if (statut == CR_OK)
            break;
    }
}

}  // namespace
}  // namespace mirdo::test
