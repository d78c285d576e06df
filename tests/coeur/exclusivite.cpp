// DebutExclusivite and FinExclusivite through the exported calls.
#include <gtest/gtest.h>

#include <string>

#include "frame/etat.h"
#include "mirdo.h"
#include "services_essai.h"

namespace mirdo::test {
namespace {

// Takes and ends exclusivities on open reader sessions, then checks the returned status and
// number, the marks left on LAD, PAD and channel, and the calls that reached the driver. Five
// sessions opened in SetUp are the shared ground: applications A and B side by side on channel 1,
// C alone on channel 2. A request is a list of entries built by E, handed to Debut, and the number
// it gives back is what FinExclusivite needs. An application must end its exclusivity before it
// can ask for another, so several tests end one midway.
class Exclusivite : public ServicesEssai {
protected:
    void SetUp() override
    {
        ServicesEssai::SetUp();
        Demarrer();
        ASSERT_EQ(Ouvrir("A", "LECT1", &a1), CR_OK);  // PAD 0, LAD 1
        ASSERT_EQ(Ouvrir("A", "LECT3", &a3), CR_OK);  // PAD 4, LAD 7
        ASSERT_EQ(Ouvrir("B", "LECT2", &b2), CR_OK);  // PAD 0, LAD 2
        ASSERT_EQ(Ouvrir("B", "AUX1", &b1), CR_OK);   // LAD 1 under an alias
        ASSERT_EQ(Ouvrir("C", "AUTRE", &c), CR_OK);   // channel 2
        pilote->Reinitialiser();
    }
    // Builds one list entry, session then scope: 1 takes the whole channel, 2 the PAD, 3 the LAD
    // alone. Entries are joined with commas by the callers.
    static std::string E(uint16_t session, int type)
    {
        return std::to_string(session) + ":" + std::to_string(type);
    }
    uint16_t a1 = 0, a3 = 0, b2 = 0, b1 = 0, c = 0;
};

TEST_F(Exclusivite, PremiereExclusiviteMarqueTout)
{
    uint16_t x = 0;
    std::string appli, lecteur;
    ASSERT_EQ(Debut(E(a1, 3), &x, &appli, &lecteur), CR_OK);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(appli, "");
    EXPECT_EQ(lecteur, "");
    EXPECT_EQ(ExclusiviteLAD("LECT1"), 1);
    EXPECT_EQ(ExclusivitePAD("LECT1"), 0);
    EXPECT_EQ(ExclusiviteCanal("LECT1"), 0);
    // A PAD numbered 0 reaches the driver as the channel type.
    EXPECT_EQ(Appels("ProSetExclusivity"), std::vector<std::string>{"1,1,1"});
    // The first exclusivity is still held here, so this one gets 2, and both entries of the list
    // share that number.
    uint16_t y = 0;
    ASSERT_EQ(Debut(E(b2, 3) + "," + E(c, 1), &y), CR_OK);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(ExclusiviteLAD("LECT2"), 2);
    EXPECT_EQ(ExclusiviteCanal("AUTRE"), 2);
    EXPECT_EQ(ExclusivitePAD("AUTRE"), 0);
    // The LAD is not among the driver's arguments: LECT2 (LAD 2) gives the same "1,1,1" as LECT1
    // (LAD 1), both being on PAD 0 of channel 1.
    EXPECT_EQ(Appels("ProSetExclusivity"), (std::vector<std::string>{"1,1,1", "1,1,1", "2,2,1"}));
    // A must let go of LECT1 before it asks for LECT3. B's hold on PAD 0 does not stand in the way
    // of PAD 4.
    ASSERT_EQ(FinExclusivite(x), CR_OK);
    uint16_t z = 0;
    ASSERT_EQ(Debut(E(a3, 2), &z), CR_OK);  // PAD 4 passed as itself
    EXPECT_EQ(ExclusivitePAD("LECT3"), z);
    EXPECT_EQ(Appels("ProSetExclusivity").back(), "1,1,4");
}

TEST_F(Exclusivite, FinPuisNouvelleRedonneLeMemeNumero)
{
    uint16_t x = 0;
    ASSERT_EQ(Debut(E(a1, 3), &x), CR_OK);
    ASSERT_EQ(FinExclusivite(x), CR_OK);
    uint16_t y = 0;
    ASSERT_EQ(Debut(E(a1, 3), &y), CR_OK);
    EXPECT_EQ(y, x);
}

struct CasConflit {
    const char *nom;
    const char *lecteurAutre;  // the second application's reader
    int type;
    uint16_t statut;
};

// Each case starts from a fresh SetUp, so the exclusivity taken in one row cannot influence the
// next.
class Conflits : public Exclusivite, public ::testing::WithParamInterface<CasConflit> {};

// A holds LECT1's LAD (PAD 0 of channel 1). B asks around it.
TEST_P(Conflits, ChevauchementDansLesDeuxSens)
{
    uint16_t x = 0;
    ASSERT_EQ(Debut(E(a1, 3), &x), CR_OK);
    const CasConflit &cas = GetParam();
    // AUX1 and LECT1 are the same LAD under two names, so b1 asks for exactly what A holds, while
    // b2 asks from the neighbouring LAD 2.
    const uint16_t session = std::string(cas.lecteurAutre) == "AUX1" ? b1 : b2;
    std::string appli, lecteur;
    // A recognisable value, so that a number written despite a refusal would show.
    uint16_t num = 0xAAAA;
    EXPECT_EQ(Debut(E(session, cas.type), &num, &appli, &lecteur), cas.statut);
    if (cas.statut == CR_CONFLIT_EXCLUSIVITE) {
        EXPECT_EQ(appli, "A");
        EXPECT_EQ(lecteur, "LECT1");
        EXPECT_EQ(num, 0xAAAA);  // not written
    }
}

// Overlap counts in both directions. From LECT2, type 3 wants only LAD 2 and passes, but types 2
// and 1 want PAD 0 or channel 1, which contain the LAD 1 held by A.
INSTANTIATE_TEST_SUITE_P(
    Exclusivite, Conflits,
    ::testing::Values(CasConflit{"MemeLAD", "AUX1", 3, CR_CONFLIT_EXCLUSIVITE},
                      CasConflit{"SonPAD", "AUX1", 2, CR_CONFLIT_EXCLUSIVITE},
                      CasConflit{"SonCanal", "AUX1", 1, CR_CONFLIT_EXCLUSIVITE},
                      CasConflit{"LADVoisin", "LECT2", 3, CR_OK},
                      CasConflit{"PADContenant", "LECT2", 2, CR_CONFLIT_EXCLUSIVITE},
                      CasConflit{"CanalContenant", "LECT2", 1, CR_CONFLIT_EXCLUSIVITE}),
    [](const ::testing::TestParamInfo<CasConflit> &p) { return p.param.nom; });

TEST_F(Exclusivite, ApplicationDejaDansUneExclusivite)
{
    uint16_t x = 0;
    ASSERT_EQ(Debut(E(a1, 3), &x), CR_OK);
    std::string appli, lecteur;
    // LECT3 is on another PAD and overlaps nothing held. The refusal comes from A already being in
    // an exclusivity, and the names returned are those of the entry it holds.
    EXPECT_EQ(Debut(E(a3, 3), nullptr, &appli, &lecteur), CR_EXCLUSIVITE_INVALIDE);
    EXPECT_EQ(appli, "A");
    EXPECT_EQ(lecteur, "LECT1");
}

TEST_F(Exclusivite, PADVoisinsEtCanalEntier)
{
    uint16_t x = 0, y = 0;
    ASSERT_EQ(Debut(E(a3, 2), &x), CR_OK);  // PAD 4
    EXPECT_EQ(Debut(E(b2, 2), &y), CR_OK);  // PAD 0 of the same channel
    // Without this end, B's own exclusivity would refuse the next request with
    // CR_EXCLUSIVITE_INVALIDE, and the conflict with A would not be reached.
    ASSERT_EQ(FinExclusivite(y), CR_OK);
    std::string appli;
    EXPECT_EQ(Debut(E(b2, 1), &y, &appli), CR_CONFLIT_EXCLUSIVITE);
    EXPECT_EQ(appli, "A");
}

TEST_F(Exclusivite, ListeSurDeuxApplications)
{
    uint16_t x = 0;
    ASSERT_EQ(Debut(E(a1, 3) + "," + E(b2, 3), &x), CR_OK);
    EXPECT_EQ(Debut(E(a3, 3)), CR_EXCLUSIVITE_INVALIDE);
    // Channel 1 also contains A's LAD, yet the status is not a conflict: the application's own
    // exclusivity decides first.
    EXPECT_EQ(Debut(E(b1, 1)), CR_EXCLUSIVITE_INVALIDE);
    ASSERT_EQ(FinExclusivite(x), CR_OK);
    // One release per entry, even though both LADs are on the same PAD.
    EXPECT_EQ(Appels("ProReleaseExclusivity").size(), 2u);
    EXPECT_EQ(FinExclusivite(x), CR_SESSION_INCONNUE);
    EXPECT_EQ(Fermer(a1), CR_OK);
    EXPECT_EQ(Fermer(b2), CR_OK);
    EXPECT_EQ(Debut(E(a3, 3)), CR_OK);
}

struct CasListe {
    const char *liste;
    uint16_t statut;
};

class Listes : public Exclusivite, public ::testing::WithParamInterface<CasListe> {};

TEST_P(Listes, Syntaxe)
{
    std::string liste = GetParam().liste;
    // '#' stands for the first session, '$' for the second.
    for (size_t p; (p = liste.find('#')) != std::string::npos;)
        liste.replace(p, 1, std::to_string(a1));
    // The second session is on channel 2, so a list naming both can succeed without overlap.
    for (size_t p; (p = liste.find('$')) != std::string::npos;)
        liste.replace(p, 1, std::to_string(c));
    const std::string copie = liste;
    EXPECT_EQ(Debut(liste), GetParam().statut) << liste;
    EXPECT_EQ(liste, copie);
}

// A session read as zero counts as a number only if its text starts with '0': "0x" is the unknown
// session 0, while "x", " 0" and "-0" are invalid. 65536 is refused, not wrapped to 0. Empty
// entries are skipped, but a list with nothing else is invalid.
INSTANTIATE_TEST_SUITE_P(
    Exclusivite, Listes,
    ::testing::Values(
        CasListe{"", CR_PARAMETRE_INVALIDE}, CasListe{",", CR_PARAMETRE_INVALIDE},
        CasListe{",,,", CR_PARAMETRE_INVALIDE}, CasListe{"#", CR_PARAMETRE_INVALIDE},
        CasListe{"#:4", CR_PARAMETRE_INVALIDE}, CasListe{"#:0", CR_PARAMETRE_INVALIDE},
        CasListe{"0:1", CR_SESSION_INCONNUE}, CasListe{"00:1", CR_SESSION_INCONNUE},
        CasListe{"0x:1", CR_SESSION_INCONNUE}, CasListe{"x:1", CR_PARAMETRE_INVALIDE},
        CasListe{" 0:1", CR_PARAMETRE_INVALIDE}, CasListe{"65536:1", CR_PARAMETRE_INVALIDE},
        CasListe{"-0:1", CR_PARAMETRE_INVALIDE}, CasListe{"#:1,#:2", CR_PARAMETRE_INVALIDE},
        CasListe{"#:3,,$:1", CR_OK}, CasListe{",#:3,", CR_OK}, CasListe{" #: 3", CR_OK},
        CasListe{"99:1", CR_SESSION_INCONNUE}, CasListe{"#:3,99:1", CR_SESSION_INCONNUE},
        CasListe{"#:3,0:1", CR_SESSION_INCONNUE}, CasListe{"#:1x", CR_OK}));

TEST_F(Exclusivite, ListesDemesurees)
{
    std::string longue;
    for (int i = 1; i <= 256; ++i)
        longue += (i > 1 ? "," : "") + std::to_string(i) + ":1";
    EXPECT_EQ(Debut(longue), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(Debut(std::string(99, '0') + std::to_string(a1) + ":3"), CR_PARAMETRE_INVALIDE);
    // With a one-digit session this is 97 zeros, the digit and ":3", 100 characters in all, and
    // passes. The entry above has 99 zeros, hence 102 characters, and is refused.
    EXPECT_EQ(Debut(std::string(98 - std::to_string(a1).size(), '0') + std::to_string(a1) + ":3"),
              CR_OK);
    EXPECT_EQ(DebutExclusivite(nullptr, nullptr, nullptr, nullptr), CR_PARAMETRE_INVALIDE);
    uint16_t x = 0;
    EXPECT_EQ(DebutExclusivite("1:1", nullptr, nullptr, nullptr), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(DebutExclusivite(nullptr, nullptr, nullptr, &x), CR_PARAMETRE_INVALIDE);
}

TEST_F(Exclusivite, PiloteRefuseLaDeuxiemeEntreeToutEstDefait)
{
    // The second call is the entry for AUTRE, so LECT1 has already been accepted when the refusal
    // comes and has to be undone.
    pilote->FixerStatut("ProSetExclusivity", 2, CR_CONFLIT_EXCLUSIVITE);
    std::string appli, lecteur;
    uint16_t x = 0xAAAA;
    EXPECT_EQ(Debut(E(a1, 3) + "," + E(c, 1), &x, &appli, &lecteur), CR_CONFLIT_EXCLUSIVITE);
    EXPECT_EQ(x, 0xAAAA);
    EXPECT_EQ(lecteur, "AUTRE");
    EXPECT_EQ(Appels("ProSetExclusivity"), (std::vector<std::string>{"1,1,1", "2,2,1"}));
    // One release per item marked, the refused one included; the channel is
    // released with its type in the PAD position.
    EXPECT_EQ(Appels("ProReleaseExclusivity"), (std::vector<std::string>{"2,2,2", "1,1,1"}));
    EXPECT_EQ(ExclusiviteLAD("LECT1"), 0);
    EXPECT_EQ(ExclusiviteCanal("AUTRE"), 0);
    EXPECT_EQ(Fermer(a1), CR_OK);
    EXPECT_EQ(Fermer(c), CR_OK);
}

TEST_F(Exclusivite, FinRefuseeGardeLesMarquesRestantes)
{
    uint16_t x = 0;
    ASSERT_EQ(Debut(E(a1, 3) + "," + E(a3, 3), &x), CR_OK);
    pilote->FixerStatut("ProReleaseExclusivity", 1, 0x66);
    EXPECT_EQ(FinExclusivite(x), 0x66);
    EXPECT_EQ(Fermer(a1), CR_OK);  // the sessions side was cleared first
    // The sum avoids depending on which LAD is released first: one mark left gives x, none would
    // give 0, both 2x.
    const uint16_t restants =
        static_cast<uint16_t>(ExclusiviteLAD("LECT1") + ExclusiviteLAD("LECT3"));
    EXPECT_EQ(restants, x);  // one of the two LADs still carries it
    EXPECT_EQ(FinExclusivite(x), CR_SESSION_INCONNUE);
    EXPECT_EQ(FinExclusivite(0), CR_SESSION_INCONNUE);
}

TEST_F(Exclusivite, NumerosAvecInitMirdoEtEpuisement)
{
    // 255 numbers are free at most with InitMirdo(0, 0): 0 is never handed out.
    uint16_t x = 0;
    // Moves the shared counter straight to its upper end, without taking 254 exclusivities first.
    etat.compteurExclusivites = 255;
    ASSERT_EQ(Debut(E(a1, 3), &x), CR_OK);
    EXPECT_EQ(x, 255);
    ASSERT_EQ(FinExclusivite(x), CR_OK);
    // Once ended, 255 can be handed out again.
    ASSERT_EQ(Debut(E(a1, 3), &x), CR_OK);
    EXPECT_EQ(x, 255);
}

}  // namespace
}  // namespace mirdo::test
