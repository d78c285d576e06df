// mirdo check asks each channel's driver what it makes of the
// characteristics (ProCheckCharacteristics), connecting nothing: a table of
// texts for both line drivers, each with the driver's verdict, status name
// and reason; a driver written from the guide alone; a driver without the
// entry point, which still loads and is said to judge nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandes_essai.h"
#include "mirdo/verification/examen_configuration.h"

namespace mirdo::essais {
namespace {

using outils::SORTIE_ECHEC;
using outils::SORTIE_SUCCES;

struct CasTexte {
    const char *texte;   // as the file holds it: the library keeps 30 characters
    const char *raison;  // a fragment of the driver's reason; null: accepted
};

// One channel per text, all on protocol 1, each with one reader: one
// examination judges them all.
std::string Configuration(const std::vector<CasTexte> &cas, const std::string &nomLib)
{
    std::string ini = "[CONFIG]\nNbCanaux=" + std::to_string(cas.size()) + "\n";
    for (size_t i = 0; i < cas.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        ini += "[Canal" + n + "]\nTcanal=1\nIndex=" + n +
               "\nProtocole=1\nNbPAD=1\n"
               "Caracteristiques=" +
               cas[i].texte + "\n[Canal" + n +
               ".PAD1]\nPAD=0\nNbLAD=1\n"
               "[Canal" +
               n + ".PAD1.LAD1]\nLAD=1\nNomLAD=L" + n + "\n";
    }
    return ini + "[Protocole1]\nNomLib=" + nomLib + "\n";
}

void VerifierJugements(const std::string &pilote, uint16_t statutRefus, const char *nomRefus,
                       const std::vector<CasTexte> &cas)
{
    RepertoireEssai rep;
    const std::string chemin =
        rep.Ecrire("mirdo.ini", Configuration(cas, rep.CopierPilote(pilote)));
    const outils::Examen examen = outils::ExaminerConfiguration(chemin);
    ASSERT_EQ(examen.statut, 0);
    ASSERT_EQ(examen.canaux.size(), cas.size());
    for (const outils::CanalExamine &c : examen.canaux) {
        const CasTexte &attendu = cas[std::stoul(c.canal.indexCanal) - 1];
        SCOPED_TRACE(pilote + ": " + attendu.texte);
        ASSERT_TRUE(c.jugement.has_value());
        EXPECT_TRUE(c.jugement->juge);
        if (attendu.raison == nullptr) {
            EXPECT_EQ(c.jugement->statut, 0) << c.jugement->raison;
            continue;
        }
        EXPECT_EQ(c.jugement->statut, statutRefus);
        EXPECT_EQ(c.jugement->nomStatut, nomRefus);
        EXPECT_TRUE(Contient(c.jugement->raison, attendu.raison)) << c.jugement->raison;
    }
}

TEST(CheckPilotes, PiloteTcp)
{
    VerifierJugements(
        "pilote_tcp", 0x9101, "TCP_CARACTERISTIQUES",
        {
            {"127.0.0.1:4000 FIN=0D", nullptr},
            {"[::1]:4000 LG=2 T=250", nullptr},
            // T=5000 past the 30th character: the driver gets "T".
            {"lecteurs.invalid:4000 FIN=0D T=5000", "\"T\": not a setting of this driver"},
            {"127.0.0.1:4000 FIN=OD", "\"FIN=OD\": FIN= takes two hex digits"},
            {"127.0.0.1", "\"127.0.0.1\": the text starts with HOST:PORT"},
            {"127.0.0.1:0", "\"127.0.0.1:0\": the port is 1 to 65535"},
            {":4000", "\":4000\": no host before the port"},
            {"", "no destination"},
            {"127.0.0.1:4000 LG=1 FIN=0D", "\"FIN=0D\": one framing per text"},
            {"127.0.0.1:4000 T=0", "\"T=0\": T= is 1 to 60000 milliseconds"},
            {"127.0.0.1:4000 LG=3", "\"LG=3\": LG= is 1 or 2"},
            {"127.0.0.1:4000 ADR", "\"ADR\": not a setting of this driver"},
            {"127.0.0.1:4000 ; echo line", "\";\": not a setting of this driver"},
            {"127.0.0.1:4000\tFIN=0D", "a control character (0x09) at byte 15"},
        });
}

TEST(CheckPilotes, PiloteSerie)
{
    VerifierJugements(
        "pilote_serie", 0x9201, "SERIE_CARACTERISTIQUES",
        {
            {"/dev/ttyS0 9600 8N1", nullptr},
            {"ttyUSB0 ADR FIN=0D", nullptr},
            {"COM5 115200 7E2 LG=1", nullptr},
            {"/dev/ttyS0 14400", "\"14400\": not a speed a serial line is set to"},
            {"/dev/ttyS0 9600 9N1", "\"9N1\": a frame is 5 to 8 data bits"},
            {"/dev/ttyS0 8N1 9600", "\"9600\": the speed goes right after the device"},
            {"/dev/ttyS0 9600 FIN=OD", "\"FIN=OD\": FIN= takes two hex digits"},
            {"FIN=0D", "\"FIN=0D\": the text starts with the device"},
            {"", "no device"},
            {"/dev/ttyS0 ADR=1", "\"ADR=1\": not a setting of this driver"},
            {"/dev/ttyUSB0 9600 8N1 FIN=0D T=5000", "\"T\": not a setting"},
        });
}

// The verdict as a person reads it: the driver's reason in the channel's
// lines and among the problems, exit 1.
TEST(CheckPilotes, UnRefusEstUnProblemeAvecLaRaisonDuPilote)
{
    RepertoireEssai rep;
    const std::string chemin =
        rep.Ecrire("mirdo.ini", Configuration({{"lecteurs.invalid:4000 FIN=0D T=5000", ""}},
                                              rep.CopierPilote("pilote_tcp")));
    const Execution e = Executer({"check", chemin});
    EXPECT_EQ(e.statut, SORTIE_ECHEC) << e.sortie;
    EXPECT_TRUE(
        Contient(e.sortie,
                 "      characteristics \"lecteurs.invalid:4000 FIN=0D T\" (cut to 30 "
                 "characters)\n      driver         refuses them: 0x9101 TCP_CARACTERISTIQUES: "
                 "\"T\": not a setting of this driver"))
        << e.sortie;
    EXPECT_TRUE(Contient(e.sortie,
                         "  - channel type 1 index \"1\": its driver refuses the "
                         "characteristics \"lecteurs.invalid:4000 FIN=0D T\" (0x9101 "
                         "TCP_CARACTERISTIQUES: \"T\": not a setting"))
        << e.sortie;
    EXPECT_TRUE(Contient(e.sortie,
                         "so every session on its readers is refused: "
                         "CR_CONNEXION_REFUSEE (0x800C)"))
        << e.sortie;
}

// pilote_tiers (tests/pilote_tiers) is written from docs/pilotes.md alone.
TEST(CheckPilotes, UnPiloteEcritDApresLeGuideDonneSesRaisons)
{
    RepertoireEssai rep;
    const std::string chemin =
        rep.Ecrire("mirdo.ini",
                   Configuration({{"OUI", ""}, {"OUI NON", ""}}, rep.CopierPilote("pilote_tiers")));
    const Execution e = Executer({"check", chemin});
    EXPECT_EQ(e.statut, SORTIE_ECHEC) << e.sortie;
    EXPECT_TRUE(
        Contient(e.sortie, "      characteristics \"OUI\"\n      driver         accepts them\n"))
        << e.sortie;
    EXPECT_TRUE(
        Contient(e.sortie, "refuses them: 0x9A01 TIERS_REFUS: the characteristics say NON\n"))
        << e.sortie;
    EXPECT_TRUE(Contient(
        e.sortie, "    reasons        ProCheckCharacteristics, ProStatusName, ProLastError\n"))
        << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, "    version        \"TI01\"")) << e.sortie;
}

// pilote_test has none of the optional entry points: it loads, its channel
// is fine, and the report says that the driver judges and explains nothing.
TEST(CheckPilotes, UnPiloteSansLesPointsFacultatifsChargeEtNeJugeRien)
{
    RepertoireEssai rep;
    const std::string chemin = rep.Ecrire(
        "mirdo.ini", Configuration({{"n'importe quoi", ""}}, rep.CopierPilote("pilote_test")));
    const Execution e = Executer({"check", chemin});
    EXPECT_EQ(e.statut, SORTIE_SUCCES) << e.sortie;
    EXPECT_TRUE(Contient(e.sortie,
                         "      driver         gives no judgment of them (no "
                         "ProCheckCharacteristics)\n"))
        << e.sortie;
    EXPECT_TRUE(Contient(e.sortie,
                         "    entry points   all nine\n"
                         "    reasons        none: the driver gives no reason beyond its "
                         "statuses\n"))
        << e.sortie;
    EXPECT_TRUE(Contient(Executer({"check", chemin, "--json"}).sortie,
                         "\"driverJudgment\": {\n        \"judged\": false\n      }"));
}

}  // namespace
}  // namespace mirdo::essais
