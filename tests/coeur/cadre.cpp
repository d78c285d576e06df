// The frame: the initialisation state and its latching, the entry guard,
// LireVersion and InitMirdo, load and unload.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "ecouteur_etat.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "installation.h"
#include "mirdo.h"

namespace mirdo::test {
namespace {

// Every guarded call, with null or meaningless arguments.
uint16_t AppelGarde(int rang)
{
    switch (rang) {
    case 0: return OuvrirSession(nullptr, nullptr, nullptr, nullptr);
    case 1: return FermerSession(0, nullptr);
    case 2: return DebutExclusivite(nullptr, nullptr, nullptr, nullptr);
    case 3: return FinExclusivite(0);
    case 4: return EcritContexte(0, 0, nullptr, nullptr);
    case 5: return LitContexte(0, 0, nullptr, nullptr);
    case 6: return Echange(0, 0, nullptr, nullptr, nullptr, nullptr);
    default: return usDump(0, 0, nullptr, nullptr, nullptr);
    }
}
// This must equal the number of ranks AppelGarde tells apart: 0 to 6 by their own case and 7
// through the default. A call added to the switch without raising it is not reached by the loop
// below, and a higher value alone only repeats usDump.
constexpr int NB_APPELS_GARDES = 8;

// No configuration is written before Charger, so the first call, at rank 0, finds the file
// missing. The seven others must repeat its status, although their null arguments would be refused
// for other reasons after a good start.
TEST(Cadre, SansConfigurationChaqueAppelGardeAnnonce8001SansRelancer)
{
    Installation inst;
    ASSERT_TRUE(inst.Charger());
    for (int rang = 0; rang < NB_APPELS_GARDES; ++rang)
        EXPECT_EQ(AppelGarde(rang), CR_CONFIG_ABSENTE) << rang;
    // The file appearing later changes nothing: a failed state never retries.
    inst.EcrireConfig(ConfigSimple({"LECT1"}));
    EXPECT_EQ(AppelGarde(0), CR_CONFIG_ABSENTE);
    char version[4] = {};
    uint16_t nombre = 0;
    uint8_t table[8];
    // A count of 0 gives CR_TAILLE once the library is configured; here the missing configuration
    // is reported first. The library's own version is still filled in.
    EXPECT_EQ(LireVersion(version, &nombre, table), CR_CONFIG_ABSENTE);
    // The four characters come without a terminator, so they are compared as bytes and not as a
    // string.
    EXPECT_EQ(std::memcmp(version, "0305", 4), 0);
    // A refused call has to give the busy mark back, or the next one would wait for it.
    EXPECT_FALSE(etat.occupe.Tenue());
}

TEST(Cadre, LireVersionEnPremierLanceLInitialisation)
{
    Installation inst;
    inst.InstallerPilote("pilote_test");
    inst.EcrireConfig(ConfigSimple({"LECT1"}));
    // The version is set before the load because the initialisation asks the driver for it during
    // the first call.
    inst.PiloteTest().FixerVersion("V123");
    ASSERT_TRUE(inst.Charger());
    char version[4] = {};
    // The count goes in as the room of the table, in entries of 8 bytes, and comes out as the
    // entries written: here 4 in, 1 out.
    uint16_t nombre = 4;
    uint8_t table[4 * 8] = {};
    ASSERT_EQ(LireVersion(version, &nombre, table), CR_OK);
    EXPECT_EQ(std::memcmp(version, "0305", 4), 0);
    ASSERT_EQ(nombre, 1);
    // One entry is the protocol number, three zero bytes, then the four characters of the driver's
    // version.
    const uint8_t attendu[8] = {1, 0, 0, 0, 'V', '1', '2', '3'};
    EXPECT_EQ(std::memcmp(table, attendu, 8), 0);
    // Nothing but LireVersion was called, so this shows that it ran the pending initialisation
    // itself.
    EXPECT_EQ(etat.initEnAttente.load(), 0);
}

TEST(Cadre, LireVersionCompteTropPetitOuPointeursNuls)
{
    Installation inst;
    inst.InstallerPilote("pilote_test");
    inst.EcrireConfig(ConfigSimple({"LECT1"}));
    ASSERT_TRUE(inst.Charger());
    char version[4] = {};
    // Only the first byte gets 0xAA, the rest are zero. It is a witness: with room for 0 entries,
    // the call must leave the table untouched.
    uint8_t table[5 * 8] = {0xAA};
    uint16_t nombre = 0;
    EXPECT_EQ(LireVersion(version, &nombre, table), CR_TAILLE);
    EXPECT_EQ(nombre, 0);
    EXPECT_EQ(table[0], 0xAA);
    nombre = 5;
    EXPECT_EQ(LireVersion(version, &nombre, table), CR_OK);
    EXPECT_EQ(nombre, 1);
    EXPECT_EQ(LireVersion(version, nullptr, table), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(LireVersion(nullptr, &nombre, table), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(LireVersion(version, &nombre, nullptr), CR_PARAMETRE_INVALIDE);
    // A static constant array normally lives in read-only memory. The call must answer a status
    // instead of faulting on the write; the cast is there only to get past the signature.
    static const char lectureSeule[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(LireVersion(const_cast<char *>(lectureSeule), &nombre, table), CR_PARAMETRE_INVALIDE);
}

struct CasNomTrace {
    uint32_t type, index;
    const char *nom;
};

class NomTrace : public ::testing::TestWithParam<CasNomTrace> {};

// No configuration is written, so InitMirdo cannot succeed and its status is not looked at. The
// trace name must be set all the same, replacing the default one given by the load.
TEST_P(NomTrace, InitMirdoNommeLeFichierDeTrace)
{
    Installation inst;
    ASSERT_TRUE(inst.Charger());
    EXPECT_STREQ(etat.nomFichierTrace, "mirdo.trc");
    InitMirdo(GetParam().type, GetParam().index);
    EXPECT_STREQ(etat.nomFichierTrace, GetParam().nom);
}

// The name is the type, then the index on at least two digits: 1 and 5 give 1 then 05, hence
// mirdo105.trc. Only the low 16 bits count, so 0x10001 and 0x20005 give 1 and 5 again.
INSTANTIATE_TEST_SUITE_P(Cadre, NomTrace,
                         ::testing::Values(CasNomTrace{0, 0, "mirdo000.trc"},
                                           CasNomTrace{12, 345, "mirdo12345.trc"},
                                           CasNomTrace{1, 5, "mirdo105.trc"},
                                           CasNomTrace{0x10001, 0x20005, "mirdo105.trc"}));

TEST(Cadre, InitMirdoRepeteApresSuccesVerrouille0001)
{
    Installation inst;
    inst.InstallerPilote("pilote_test");
    inst.EcrireConfig(ConfigSimple({"LECT1"}));
    ASSERT_TRUE(inst.Charger());
    ASSERT_EQ(InitMirdo(0, 0), CR_OK);
    // A second InitMirdo after a success is an error that sticks: the session call below gets the
    // same status although the first initialisation was good, and the initialisation is marked
    // pending again.
    EXPECT_EQ(InitMirdo(0, 0), CR_ECHEC);
    uint16_t num = 0;
    uint8_t lad = 0;
    EXPECT_EQ(OuvrirSession("APPLI", "LECT1", &num, &lad), CR_ECHEC);
    EXPECT_EQ(etat.initEnAttente.load(), 1);
}

TEST(Cadre, RepertoireEtCheminDeConfiguration)
{
    Installation inst;
    const std::string rep = inst.Repertoire();
    inst.plateforme().repertoire = rep;  // already ends with its separator
    ASSERT_TRUE(inst.Charger());
    EXPECT_EQ(std::string(etat.repertoireWindows), rep);
    EXPECT_EQ(std::string(etat.cheminConfig), rep + "mirdo.ini");
    // Without a directory the load itself fails. The calls must still answer a status, the same
    // one as for a missing file, and not work from the paths of the previous load.
    inst.plateforme().sansRepertoire = true;
    EXPECT_FALSE(inst.Charger());
    EXPECT_EQ(AppelGarde(3), CR_CONFIG_ABSENTE);
    EXPECT_EQ(InitMirdo(0, 0), CR_CONFIG_ABSENTE);
}

TEST(Cadre, DirExeLuTelQuel)
{
    Installation inst;
    inst.EcrireConfig("[DIR]\nDirExe=/quelque/part\n");
    ASSERT_TRUE(inst.Charger());
    // The status is about the missing NbCanaux, yet DirExe is kept, exactly as written and with no
    // separator added.
    EXPECT_EQ(InitMirdo(0, 0), CR_CONFIG_NBCANAUX);  // an empty description fails at the loader
    EXPECT_STREQ(etat.repertoireExe, "/quelque/part");
}

TEST(Cadre, ChargerPuisDechargerSansAppelRepond1)
{
    Installation inst;
    inst.EcrireConfig(ConfigSimple({"LECT1"}));
    inst.EcrireFichier("mirdo.trc", "reste");
    ASSERT_TRUE(inst.Charger());
    // No call was made, so the initialisation never ran: the unload answers 1, leaves the trace
    // file found on disk and has no memory to give back.
    EXPECT_EQ(inst.Decharger(), 1);
    EXPECT_EQ(etat.initEnAttente.load(), 1);
    EXPECT_TRUE(inst.Existe("mirdo.trc"));
    EXPECT_EQ(inst.plateforme().AllocationsVivantes(), 0);
}

TEST(Cadre, MarqueLibreePrisedEmbleeEtLibreeApresErreur)
{
    Installation inst;
    inst.EcrireConfig(ConfigSimple({"LECT1"}));
    ASSERT_TRUE(inst.Charger());
    // This first call runs the initialisation, then refuses its null pointer. The error path must
    // release the mark, otherwise AttendreLibre below would have to wait for it.
    EXPECT_EQ(FermerSession(1, nullptr), CR_PARAMETRE_INVALIDE);
    EXPECT_FALSE(etat.occupe.Tenue());
    AttendreLibre();
    EXPECT_TRUE(etat.occupe.Tenue());
    EXPECT_TRUE(MarqueTenueParCeFil());
    SortirAPI();
    EXPECT_FALSE(MarqueTenueParCeFil());
}

// A call made on another thread while the init chain runs waits for the
// chain: it neither runs it a second time nor works on half-started channels.
TEST(Cadre, AppelConcurrentAttendLaFinDeLaChaine)
{
    Installation inst;
    inst.EcrireConfig(ConfigSimple({"LECT1"}));
    PiloteTestControle &pilote = inst.PiloteTest();
    ASSERT_TRUE(inst.Charger());
    std::mutex m;
    std::condition_variable cv;
    bool fini = false;
    // A value that is not CR_OK, so that the final comparison fails if the other thread never
    // stored its status.
    uint16_t statutAutre = 0xFFFF;
    std::thread autre;
    pilote.InstallerRappel([&](const std::string &point) {
        if (point != "ProInit")
            return;
        // This must happen once only: assigning to a std::thread that is still joinable ends the
        // process, so a second ProInit would abort the test.
        autre = std::thread([&] {
            uint16_t num = 0;
            uint8_t lad = 0;
            uint16_t s = OuvrirSession("AUTRE", "LECT1", &num, &lad);
            // The lock is taken after the call has returned. Held during the call, it would keep
            // the waiting callback from getting the mutex back at its timeout.
            std::lock_guard<std::mutex> verrou(m);
            statutAutre = s;
            fini = true;
            cv.notify_all();
        });
        // The other call must not end while ProInit is still working.
        std::unique_lock<std::mutex> verrou(m);
        // The wait is expected to time out, so a passing run spends the whole 300 ms here. A true
        // result would mean that the other call got through during ProInit.
        EXPECT_FALSE(cv.wait_for(verrou, std::chrono::milliseconds(300), [&] { return fini; }));
    });
    uint16_t num = 0;
    uint8_t lad = 0;
    EXPECT_EQ(OuvrirSession("APPLI", "LECT1", &num, &lad), CR_OK);
    // The join comes before statutAutre is read, which makes the read safe without the mutex.
    autre.join();
    EXPECT_EQ(statutAutre, CR_OK);
    EXPECT_EQ(etat.statutInit.load(), CR_OK);
    // The callback holds references to locals of this test, so it is removed before they go out of
    // scope.
    pilote.InstallerRappel(nullptr, nullptr);
}

// What the suite's listener looks at before each test: a fixture that
// unloads leaves nothing of it, and each thing a test could leave is named.
TEST(Cadre, UnDechargementRendLEtatDeChargement)
{
    {
        Installation inst;
        inst.InstallerPilote("pilote_test");
        inst.EcrireConfig(ConfigSimple({"LECT1"}));
        ASSERT_TRUE(inst.Charger());
        uint16_t num = 0;
        uint8_t lad = 0;
        ASSERT_EQ(OuvrirSession("APPLI", "LECT1", &num, &lad), CR_OK);
        const std::string ecarts = EcartsALEtatDeChargement();
        for (const char *quoi : {"a tree is built", "a driver is loaded", "the platform is wrapped",
                                 "the initialisation is not pending", "an index is built"})
            EXPECT_NE(ecarts.find(quoi), std::string::npos) << quoi;
        inst.Decharger();
        // Decharger alone still leaves the busy mark among the differences. The state is fully
        // back only after the inner block, when the Installation is destroyed.
        EXPECT_NE(EcartsALEtatDeChargement().find("the busy mark"), std::string::npos);
    }
    EXPECT_EQ(EcartsALEtatDeChargement(), "");
}

}  // namespace
}  // namespace mirdo::test
