// OuvrirSession and FermerSession through the exported calls, with the
// recording test driver behind the channels.
#include <gtest/gtest.h>

#include <string>

#include "frame/etat.h"
#include "mirdo.h"
#include "services_essai.h"

namespace mirdo::test {
namespace {

using Sessions = ServicesEssai;

// A new session tries the last number given before moving on. After 1 and 2, closing 2 frees the
// last number and it is given again; closing 1 does not bring 1 back, because the last number, 2,
// is in use and the next one is 3.
TEST_F(Sessions, NumerosSuccessifsEtReutilisationDuDernier)
{
    Demarrer();
    uint16_t a = 0, b = 0, c = 0;
    ASSERT_EQ(Ouvrir("APPLI", "LECT1", &a), CR_OK);
    ASSERT_EQ(Ouvrir("APPLI", "LECT2", &b), CR_OK);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    ASSERT_EQ(Fermer(b), CR_OK);
    ASSERT_EQ(Ouvrir("APPLI", "LECT2", &c), CR_OK);
    EXPECT_EQ(c, 2);  // the last number handed out, free again
    ASSERT_EQ(Fermer(a), CR_OK);
    ASSERT_EQ(Ouvrir("APPLI", "LECT1", &a), CR_OK);
    EXPECT_EQ(a, 3);
}

TEST_F(Sessions, NumerosPortentLeFiltreDInitMirdo)
{
    std::string config = ConfigServices();
    // The first channel gets index 5 so that the filter (1, 5) lets it through. The length 8 is
    // that of "Index=1" and its line break.
    config.replace(config.find("Index=1\n"), 8, "Index=5\n");
    inst.EcrireConfig(config);
    ASSERT_TRUE(inst.Charger());
    ASSERT_EQ(InitMirdo(1, 5), CR_OK);
    uint16_t num = 0;
    ASSERT_EQ(Ouvrir("APPLI", "LECT1", &num), CR_OK);
    // 17665 is 0x4501: the low byte is 1, the first number as without a filter, and the high byte
    // comes from the filter.
    EXPECT_EQ(num, 17665);
    EXPECT_EQ(Ouvrir("APPLI", "AUTRE"), CR_CANAL_HORS_SERVICE);  // filtered out
}

// Each opening uses its own application name, since a second session of one application on the
// same LAD would be refused as already open. The refused 256th leaves both the channel's count and
// the global one at 255.
TEST_F(Sessions, DeuxCentCinquanteSixiemeSessionRefusee)
{
    Demarrer();
    for (int i = 1; i <= 255; ++i)
        ASSERT_EQ(Ouvrir(("A" + std::to_string(i)).c_str(), "LECT1"), CR_OK) << i;
    EXPECT_EQ(Ouvrir("A256", "LECT1"), CR_RESSOURCES);
    EXPECT_EQ(NbSessionsCanal("LECT1"), 255);
    EXPECT_EQ(etat.compteurSessions, 255);
}

// One call of OuvrirSession and its expected status. With sortiesNulles the pointer for the
// session number is null, while the one for the LAD number stays valid.
struct CasArguments {
    const char *appli, *lecteur;
    bool sortiesNulles;
    uint16_t statut;
};

// The same fixture with a parameter added, which TEST_P requires; each case starts from a fresh
// installation.
class ArgumentsOuverture : public Sessions, public ::testing::WithParamInterface<CasArguments> {};

TEST_P(ArgumentsOuverture, StatutDansLOrdreDesControles)
{
    // LECT2 is renamed to a name of 8 characters, the longest accepted. The position is searched
    // in a second copy of the text, which holds because ConfigServices returns the same text each
    // time; 12 is the length of "NomLAD=LECT2".
    Demarrer(
        ConfigServices().replace(ConfigServices().find("NomLAD=LECT2"), 12, "NomLAD=LECTEUR8"));
    uint16_t num = 0xAAAA;
    uint8_t lad = 0xAA;
    const CasArguments &c = GetParam();
    const uint16_t statut = c.sortiesNulles ? OuvrirSession(c.appli, c.lecteur, nullptr, &lad)
                                            : OuvrirSession(c.appli, c.lecteur, &num, &lad);
    EXPECT_EQ(statut, c.statut);
    // A refused opening must leave the caller's outputs as they were.
    if (statut != CR_OK) {
        EXPECT_EQ(num, 0xAAAA);
        EXPECT_EQ(lad, 0xAA);
    }
}

// The limits are 16 characters for the application and 8 for the reader: one more gives CR_TAILLE.
// An empty application with a reader of 9 characters answers CR_PARAMETRE_INVALIDE, so empty names
// are tested before lengths.
INSTANTIATE_TEST_SUITE_P(
    Sessions, ArgumentsOuverture,
    ::testing::Values(CasArguments{"ABCDEFGHIJKLMNOP", "LECTEUR8", false, CR_OK},
                      CasArguments{"ABCDEFGHIJKLMNOPQ", "LECT1", false, CR_TAILLE},
                      CasArguments{"APPLI", "LECTEUR89", false, CR_TAILLE},
                      CasArguments{"", "LECT1", false, CR_PARAMETRE_INVALIDE},
                      CasArguments{"APPLI", "", false, CR_PARAMETRE_INVALIDE},
                      CasArguments{nullptr, "LECT1", false, CR_PARAMETRE_INVALIDE},
                      CasArguments{"APPLI", nullptr, false, CR_PARAMETRE_INVALIDE},
                      CasArguments{"APPLI", "LECT1", true, CR_PARAMETRE_INVALIDE},
                      CasArguments{"", "LECTEUR89", false, CR_PARAMETRE_INVALIDE},
                      CasArguments{"APPLI", "INCONNU", false, CR_LECTEUR_INCONNU},
                      CasArguments{"APPLI", "HS", false, CR_CANAL_HORS_SERVICE}));

// What counts as already open is the pair of application and LAD, not the name used: AUX1, AUX2
// and LECT1 lead to the same LAD. Another application on that LAD, or the same one on another LAD,
// is accepted.
TEST_F(Sessions, DejaOuverteSousUnAutreNomDuLAD)
{
    Demarrer();
    ASSERT_EQ(Ouvrir("APPLI", "AUX1"), CR_OK);
    EXPECT_EQ(Ouvrir("APPLI", "LECT1"), CR_SESSION_DEJA_OUVERTE);
    EXPECT_EQ(Ouvrir("APPLI", "AUX2"), CR_SESSION_DEJA_OUVERTE);
    EXPECT_EQ(Ouvrir("APPLI", "AUX1"), CR_SESSION_DEJA_OUVERTE);
    EXPECT_EQ(Ouvrir("AUTRE", "LECT1"), CR_OK);
    EXPECT_EQ(Ouvrir("APPLI", "LECT2"), CR_OK);
    EXPECT_EQ(Ouvrir("APPLI", "PASLA"), CR_LECTEUR_INCONNU);
}

TEST_F(Sessions, ConnexionALaPremiereDeconnexionALaDerniere)
{
    Demarrer();
    // Drops the calls recorded during the start, so that entry 0 of the journal is the ProConnect
    // of the first session.
    pilote->Reinitialiser();
    bool marqueTenue = false;
    // The mark is looked at from inside the driver call, as it is free again once the exported
    // call has returned.
    pilote->InstallerRappel([&](const std::string &p) {
        if (p == "ProConnect" || p == "ProDisconnect")
            marqueTenue = etat.occupe.Tenue();
    });
    uint16_t a = 0, b = 0;
    ASSERT_EQ(Ouvrir("A", "LECT1", &a), CR_OK);
    ASSERT_EQ(Ouvrir("B", "LECT3", &b), CR_OK);
    ASSERT_EQ(Appels("ProConnect").size(), 1u);
    EXPECT_EQ(Appels("ProConnect")[0], "1,1");
    EXPECT_TRUE(marqueTenue);
    const std::vector<AppelPilote> journal = pilote->Journal();
    const std::string carac(reinterpret_cast<const char *>(journal[0].donnees.data()), 30);
    // The driver receives the full 30 bytes: 6 characters, then 24 zeros.
    EXPECT_EQ(carac, std::string("CARAC1") + std::string(24, '\0'));
    EXPECT_EQ(NbSessionsCanal("LECT1"), 2);
    ASSERT_EQ(Fermer(a), CR_OK);
    EXPECT_TRUE(Appels("ProDisconnect").empty());
    // Put back to false so that the next check cannot pass on the value left by ProConnect.
    marqueTenue = false;
    ASSERT_EQ(Fermer(b), CR_OK);
    EXPECT_EQ(Appels("ProDisconnect"), std::vector<std::string>{"1,1"});
    EXPECT_TRUE(marqueTenue);
    EXPECT_EQ(NbSessionsCanal("LECT1"), 0);
}

TEST_F(Sessions, HorsServiceSansAppelDuPilote)
{
    Demarrer();
    pilote->Reinitialiser();
    EXPECT_EQ(Ouvrir("A", "HS"), CR_CANAL_HORS_SERVICE);
    EXPECT_EQ(pilote->NombreAppels(), 0u);
}

// The driver's own status, 0x77, does not reach the caller, who gets CR_CONNEXION_REFUSEE. The
// refusal leaves no session count and no application node, so the next opening counts as the first
// again and calls ProConnect a second time.
TEST_F(Sessions, ConnexionRefuseeNeCreeRienEtSeraRetentee)
{
    Demarrer();
    pilote->FixerStatut("ProConnect", 1, 0x77);
    EXPECT_EQ(Ouvrir("A", "LECT1"), CR_CONNEXION_REFUSEE);
    EXPECT_EQ(NbSessionsCanal("LECT1"), 0);
    EXPECT_EQ(etat.racineSessions, nullptr);
    EXPECT_EQ(Ouvrir("A", "LECT1"), CR_OK);
    EXPECT_EQ(Appels("ProConnect").size(), 2u);
}

// The line is connected before the nodes are allocated, so a failed allocation has to undo the
// connection: one ProConnect, one ProDisconnect, and nothing in the tree.
TEST_F(Sessions, MemoireEpuiseeApresLaPremiereConnexion)
{
    Demarrer();
    pilote->Reinitialiser();
    inst.plateforme().EchouerAllocation(1, true);
    EXPECT_EQ(Ouvrir("A", "LECT1"), CR_RESSOURCES);
    inst.plateforme().EchouerAllocation(0);
    EXPECT_EQ(Appels("ProConnect").size(), 1u);
    EXPECT_EQ(Appels("ProDisconnect").size(), 1u);
    EXPECT_EQ(NbSessionsCanal("LECT1"), 0);
    EXPECT_EQ(etat.racineSessions, nullptr);
    // The application node had, the session node not: nothing is kept.
    ASSERT_EQ(Ouvrir("A", "LECT1"), CR_OK);
    inst.plateforme().EchouerAllocation(1);
    EXPECT_EQ(Ouvrir("B", "LECT2"), CR_RESSOURCES);
    inst.plateforme().EchouerAllocation(2);
    EXPECT_EQ(Ouvrir("B", "LECT2"), CR_RESSOURCES);
    EXPECT_EQ(NbSessionsCanal("LECT1"), 1);
    // Still 1: A's session holds the channel, so B's two failed openings must not disconnect it.
    EXPECT_EQ(Appels("ProDisconnect").size(), 1u);
}

// The null output is refused before the session is looked up, so a known and an unknown number
// answer alike. On a conflict the output receives the number of the exclusivity that blocks the
// closing; on success it receives 0, and for an unknown session it is left alone.
TEST_F(Sessions, FermerSessionCas)
{
    Demarrer();
    uint16_t a = 0, b = 0, ex = 0xAAAA;
    ASSERT_EQ(Ouvrir("A", "LECT1", &a), CR_OK);
    ASSERT_EQ(Ouvrir("A", "LECT2", &b), CR_OK);
    EXPECT_EQ(FermerSession(a, nullptr), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(FermerSession(99, nullptr), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(FermerSession(99, &ex), CR_SESSION_INCONNUE);
    EXPECT_EQ(ex, 0xAAAA);
    uint16_t x = 0;
    ASSERT_EQ(Debut(std::to_string(a) + ":3", &x), CR_OK);
    EXPECT_EQ(FermerSession(a, &ex), CR_CONFLIT_EXCLUSIVITE);
    EXPECT_EQ(ex, x);
    ASSERT_EQ(FinExclusivite(x), CR_OK);
    ASSERT_EQ(FermerSession(a, &ex), CR_OK);
    EXPECT_EQ(ex, 0);
    ASSERT_NE(etat.racineSessions, nullptr);  // A keeps its other session
    ASSERT_EQ(FermerSession(b, &ex), CR_OK);
    // Closing the last session of an application removes the application node too.
    EXPECT_EQ(etat.racineSessions, nullptr);
    EXPECT_EQ(FermerSession(b + 0x10000u, &ex), CR_SESSION_INCONNUE);
}

TEST_F(Sessions, NumLADUnSeulOctetEtPilotesInjoignables)
{
    // Channel 2's driver is never initialised (ProInit refused for it would
    // take the whole protocol): its protocol here names no library.
    std::string config = ConfigServices("[Protocole2]\nNomLib=absent.bin\n");
    config.replace(config.find("Tcanal=2\nIndex=2\nProtocole=1"), 28,
                   "Tcanal=2\nIndex=2\nProtocole=2");
    Demarrer(config);
    uint16_t num = 0;
    uint8_t octets[2] = {0xAA, 0xBB};
    // The neighbouring byte, 0xBB, must survive: the LAD number is written as one byte, not as a
    // 16-bit word.
    ASSERT_EQ(OuvrirSession("A", "LECT3", &num, octets), CR_OK);
    EXPECT_EQ(octets[0], 7);
    EXPECT_EQ(octets[1], 0xBB);
    EXPECT_EQ(Ouvrir("A", "AUTRE"), CR_CANAL_HORS_SERVICE);
}

TEST_F(Sessions, ProInitRefuseLesCanauxDemarrentSansPilote)
{
    // ProInit is tried once, for the first channel of the list (Canal3, whose
    // index 64 is then never looked at); every channel of the protocol starts
    // and its first session meets the uninitialised driver.
    pilote->FixerStatut("ProInit", 0, 0x55);
    // The refusal is set before this call because ProInit runs during the start.
    Demarrer();
    EXPECT_EQ(Appels("ProInit").size(), 1u);
    EXPECT_EQ(Ouvrir("A", "LECT1"), CR_PILOTE_NON_INITIALISE);
    EXPECT_EQ(Ouvrir("A", "HS"), CR_PILOTE_NON_INITIALISE);
    EXPECT_EQ(NbSessionsCanal("LECT1"), 0);
}

TEST_F(Sessions, ProtocoleSansSectionHorsServicePourLePremierCanalSeulement)
{
    std::string config = ConfigServices();
    // The old and new texts have the same length, 28 here and 29 below where the index has two
    // digits, so just the protocol number changes. Protocol 8 has no section in the configuration.
    config.replace(config.find("Tcanal=2\nIndex=2\nProtocole=1"), 28,
                   "Tcanal=2\nIndex=2\nProtocole=8");
    config.replace(config.find("Tcanal=3\nIndex=64\nProtocole=1"), 29,
                   "Tcanal=3\nIndex=64\nProtocole=8");
    Demarrer(config);
    // Canal3 comes first in the list: it tried the library and is out of
    // service; Canal2 keeps running without a driver.
    EXPECT_EQ(Ouvrir("A", "HS"), CR_CANAL_HORS_SERVICE);
    EXPECT_EQ(Ouvrir("A", "AUTRE"), CR_PILOTE_NON_CHARGE);
    EXPECT_EQ(NbSessionsCanal("AUTRE"), 0);
    // Channel 1 keeps protocol 1, so the failure of protocol 8 must not reach it.
    EXPECT_EQ(Ouvrir("A", "LECT1"), CR_OK);
}

}  // namespace
}  // namespace mirdo::test
