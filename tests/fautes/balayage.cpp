// Every allocation of the process failed in turn (tests/support/
// fautes_allocation.h), from the first until the operation succeeds: over the
// initialisation, then over each call. Each time the operation answers a
// status (no exception, no abort), the store is the one a fault-free run
// leaves when it succeeds and the one before the call when it fails, and
// nothing is leaked once the library is unloaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cycle/demarrage.h"
#include "diag/trace.h"
#include "fautes_allocation.h"
#include "frame/etat.h"
#include "installation.h"
#include "mirdo.h"
#include "platform/platform.h"

namespace mirdo::test {
namespace {

// A run cut off after this many faults has found an allocation that fails
// for ever: no operation of the library makes so many.
constexpr uint64_t FAUTES_MAX = 5000;

std::string Configuration(const std::string &repertoire, const std::string &pilote,
                          const char *frequence)
{
    return "[CONFIG]\nNbCanaux=2\n"
           "[Canal1]\nTcanal=1\nIndex=1\nProtocole=3\nNbPAD=1\nCaracteristiques=MODE=CMD\n"
           "[Canal1.PAD1]\nPAD=0\nNbLAD=2\n"
           "[Canal1.PAD1.LAD1]\nLAD=1\nNomLAD=LECT1\nNbAlias=1\nNomAlias1=AUX1\n"
           "[Canal1.PAD1.LAD2]\nLAD=2\nNomLAD=LECT2\n"
           "[Canal2]\nTcanal=2\nIndex=2\nProtocole=3\nNbPAD=1\n"
           "[Canal2.PAD1]\nPAD=1\nNbLAD=1\n[Canal2.PAD1.LAD1]\nLAD=1\nNomLAD=AUTRE\n"
           "[Protocole3]\nNomLib=" +
           pilote + "\n[TRACE]\nFreqEnreg=" + frequence + "\n[DIR]\nDirExe=" + repertoire + "\n";
}

class Balayage : public ::testing::Test {
protected:
    void SetUp() override { pilote = inst.InstallerPilote("pilote_simule"); }

    // The whole store as the trace file holds it, written with no fault armed.
    std::vector<uint8_t> Store()
    {
        if (EcrireTrace() != CR_OK)
            return {};
        return inst.LireFichier("mirdo.trc");
    }

    // A load, its initialisation and `preparation`, all without fault.
    void Demarrer(const std::function<void()> &preparation)
    {
        ASSERT_TRUE(inst.Charger());
        ASSERT_EQ(InitialiserSiEnAttente(), CR_OK);
        if (preparation)
            preparation();
    }

    void Arreter()
    {
        inst.Decharger();
        LibererRessourcesSysteme();
    }

    // Runs `appel` after `preparation` with the n-th allocation failing, for
    // n = 1, 2, ... until it succeeds without a fault; answers how many
    // faults were tried.
    // `duPilote`: statuses the driver answered, after which the store
    // records the failed exchange, as any failed exchange does.
    uint64_t Balayer(const std::function<void()> &preparation,
                     const std::function<uint16_t()> &appel, const std::vector<uint16_t> &permis,
                     const std::vector<uint16_t> &duPilote = {})
    {
        inst.EcrireConfig(Configuration(inst.Repertoire(), pilote, "0"));
        // Fault-free runs first: the store a success leaves, and the
        // system loader's first-time allocations (kept from the driver's
        // first and second loads) out of the way.
        std::vector<uint8_t> apres;
        for (int tour = 0; tour < 2; ++tour) {
            Demarrer(preparation);
            EXPECT_EQ(appel(), CR_OK);
            apres = Store();
            Arreter();
        }
        for (uint64_t n = 1; n <= FAUTES_MAX; ++n) {
            const int64_t vivantes = fautes::Vivantes();
            Demarrer(preparation);
            std::vector<uint8_t> avant = Store();
            fautes::Armer(n);
            const uint16_t statut = appel();
            const bool fautif = fautes::Desarmer();
            const bool parLePilote =
                std::find(duPilote.begin(), duPilote.end(), statut) != duPilote.end();
            const bool memeStore = parLePilote || Store() == (statut == CR_OK ? apres : avant);
            std::vector<uint8_t>().swap(avant);
            Arreter();
            // Counted before any assertion, whose failure report allocates.
            const int64_t fuite = fautes::Vivantes() - vivantes;
            EXPECT_TRUE(memeStore) << "fault " << n << " status " << statut;
            EXPECT_NE(std::find(permis.begin(), permis.end(), statut), permis.end())
                << "fault " << n << " status " << statut;
            EXPECT_EQ(fuite, 0) << "fault " << n;
            if (!fautif) {
                EXPECT_EQ(statut, CR_OK);
                return n - 1;
            }
        }
        ADD_FAILURE() << "still failing after " << FAUTES_MAX << " faults";
        return FAUTES_MAX;
    }

    Installation inst;
    std::string pilote;
    uint16_t session = 0;
};

TEST_F(Balayage, Initialisation)
{
    // The trace timer by hand: a thread of the system's own would make the
    // count of live blocks depend on the system's caches of thread state.
    // The real timer's own allocations are swept by TimerReel below.
    inst.EcrireConfig(Configuration(inst.Repertoire(), pilote, "1000"));
    std::vector<uint8_t> reference;
    for (int tour = 0; tour < 2; ++tour) {  // as in Balayer
        ASSERT_TRUE(inst.Charger());
        ASSERT_EQ(InitialiserSiEnAttente(), CR_OK);
        reference = Store();
        Arreter();
    }
    ASSERT_FALSE(reference.empty());
    // The allocations the system's loader makes while it loads the driver:
    // a failure there is the system refusing the library (0x8006, or a load
    // it completes anyway), and the loader's own bookkeeping of the failed
    // load (kept or given back on a later load) is not the library's.
    uint64_t debutChargeur = 0;
    bool dansLeChargeur = false, chargeurRefuse = false;
    uint64_t n = 1;
    inst.plateforme().autourDuChargeur = [&](bool avant) {
        if (avant)
            debutChargeur = fautes::Comptees();
        else if (debutChargeur < n && n <= fautes::Comptees())
            dansLeChargeur = true;
    };
    for (; n <= FAUTES_MAX; ++n) {
        dansLeChargeur = false;
        const int64_t vivantes = fautes::Vivantes();
        ASSERT_TRUE(inst.Charger());
        fautes::Armer(n);
        const uint16_t statut = InitialiserSiEnAttente();
        const bool fautif = fautes::Desarmer();
        const bool memeStore = statut != CR_OK || Store() == reference;
        Arreter();
        // Counted before any assertion, whose failure report allocates.
        const int64_t fuite = fautes::Vivantes() - vivantes;
        // The step that found no memory says so with its own status: 0x0002
        // for work memory, 0x8003 for a node of the channel tree, 0x0001 for
        // the trace timer, 0x8006 when the system could not load the driver.
        EXPECT_TRUE(statut == CR_OK || statut == CR_RESSOURCES || statut == CR_ECHEC ||
                    statut == CR_CONFIG_NOMBRE || statut == CR_PILOTE_NON_CHARGE)
            << "fault " << n << " status " << statut;
        EXPECT_TRUE(memeStore) << "fault " << n;
        // Blocks given back beyond those taken are the loader's, kept from a
        // load it refused earlier: never a leak of the library's.
        EXPECT_TRUE(fuite == 0 || dansLeChargeur || (fuite < 0 && chargeurRefuse))
            << "fault " << n << " status " << statut << " leak " << fuite;
        chargeurRefuse = chargeurRefuse || dansLeChargeur;
        if (!fautif) {
            EXPECT_EQ(statut, CR_OK);
            break;
        }
    }
    EXPECT_GT(n, 20u);  // the sweep reached the allocations of every step
    EXPECT_LT(n, FAUTES_MAX);
}

// The POSIX timer's start under each fault: an identifier or 0, never an
// exception, and a timer started is stopped.
TEST(BalayageTimer, TimerReel)
{
    uint64_t n = 1;
    for (; n <= FAUTES_MAX; ++n) {
        fautes::Armer(n);
        const uint32_t id = PlateformeSysteme().DemarrerTimer([] {});
        const bool fautif = fautes::Desarmer();
        EXPECT_EQ(id != 0, PlateformeSysteme().ArreterTimer(id)) << "fault " << n;
        if (!fautif) {
            EXPECT_NE(id, 0u);
            break;
        }
    }
    EXPECT_GT(n, 1u);
    EXPECT_LT(n, FAUTES_MAX);
}

TEST_F(Balayage, OuvrirEtFermerSession)
{
    Balayer(nullptr,
            [this] {
                uint8_t lad = 0;
                return OuvrirSession("APPLI", "AUX1", &session, &lad);
            },
            {CR_OK, CR_RESSOURCES, CR_ECHEC, CR_CONNEXION_REFUSEE});
    uint16_t ouverte = 0;
    Balayer(
        [&ouverte] {
            uint8_t lad = 0;
            ASSERT_EQ(OuvrirSession("APPLI", "LECT1", &ouverte, &lad), CR_OK);
        },
        [&ouverte] {
            uint16_t x = 0;
            return FermerSession(ouverte, &x);
        },
        {CR_OK, CR_RESSOURCES, CR_ECHEC});
}

TEST_F(Balayage, ExclusiviteEtEchange)
{
    uint16_t a = 0, b = 0, x = 0;
    const auto ouvrir = [&] {
        uint8_t lad = 0;
        ASSERT_EQ(OuvrirSession("A", "LECT1", &a, &lad), CR_OK);
        ASSERT_EQ(OuvrirSession("B", "AUTRE", &b, &lad), CR_OK);
    };
    char appli[17], lecteur[9];
    Balayer(ouvrir,
            [&] {
                const std::string liste = std::to_string(a) + ":3," + std::to_string(b) + ":1";
                return DebutExclusivite(liste.c_str(), appli, lecteur, &x);
            },
            {CR_OK, CR_RESSOURCES});
    const auto exclusif = [&] {
        ouvrir();
        const std::string liste = std::to_string(a) + ":3";
        ASSERT_EQ(DebutExclusivite(liste.c_str(), appli, lecteur, &x), CR_OK);
    };
    Balayer(exclusif, [&] { return FinExclusivite(x); }, {CR_OK, CR_RESSOURCES});
    Balayer(exclusif,
            [&] {
                char message[] = "V";
                char reponse[32];
                uint32_t lgMessage = 1, lgReponse = sizeof reponse;
                return Echange(a, 0, message, &lgMessage, reponse, &lgReponse);
            },
            // The simulated driver allocates nothing: only the library's
            // own memory can run out.
            {CR_OK, CR_RESSOURCES});
}

TEST_F(Balayage, ContextesEtDump)
{
    uint16_t a = 0, x = 0;
    const auto ouvrir = [&] {
        uint8_t lad = 0;
        ASSERT_EQ(OuvrirSession("A", "LECT1", &a, &lad), CR_OK);
        // The reader's context is written under the session's exclusivity.
        char appli[17], lecteur[9];
        ASSERT_EQ(DebutExclusivite((std::to_string(a) + ":3").c_str(), appli, lecteur, &x), CR_OK);
    };
    for (uint32_t type : {1u, 2u})
        Balayer(ouvrir,
                [&] {
                    char contexte[] = "CONTEXTE";
                    uint16_t taille = 8;
                    return EcritContexte(type, a, contexte, &taille);
                },
                {CR_OK, CR_RESSOURCES, CR_ECHEC});
    const auto avecContexte = [&] {
        ouvrir();
        char contexte[] = "CONTEXTE";
        uint16_t taille = 8;
        ASSERT_EQ(EcritContexte(1, a, contexte, &taille), CR_OK);
    };
    Balayer(avecContexte,
            [&] {
                char contexte[16];
                uint16_t taille = sizeof contexte;
                return LitContexte(1, a, contexte, &taille);
            },
            {CR_OK, CR_RESSOURCES, CR_ECHEC});
    Balayer(ouvrir,
            [&] {
                uint16_t rang = 1, taille = 128;
                uint8_t tampon[128];
                return usDump(2, a, &rang, &taille, tampon);
            },
            {CR_OK, CR_RESSOURCES});
}

}  // namespace
}  // namespace mirdo::test
