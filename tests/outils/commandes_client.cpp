// demo, exchange and version: their command lines, and, natively, what they
// do through the real library built beside the tests, pointed at a private
// directory. Under Windows the library reads the system's Windows directory,
// which the client tests use too: there only what touches no directory runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "commandes_essai.h"
#include "installation.h"
#include "mirdo/commandes/bibliotheque_mirdo.h"
#include "pilote_test_controle.h"

#ifdef _WIN32
#define SANS_REPERTOIRE_PRIVE() \
    GTEST_SKIP() << "the library reads the system's Windows directory, shared with other tests"
#else
#define SANS_REPERTOIRE_PRIVE() (void)0
#endif

namespace mirdo::essais {
namespace {

using outils::SORTIE_ECHEC;
using outils::SORTIE_SUCCES;
using outils::SORTIE_USAGE;

TEST(CommandeUsage, LesErreursDeLigneSortentEn2)
{
    const outils::Arguments cas[] = {
        {"check", "a.ini", "b.ini"},
        {"check", "--xml"},
        {"check", "--dot", "--json"},
        {"check", "--dot=1"},
        {"check", "--dot", "--dot"},
        {"demo", "en-trop"},
        {"demo", "--config"},
        {"demo", "--library="},
        {"demo", "--inconnue"},
        {"exchange"},
        {"exchange", "GUICHET"},
        {"exchange", "GUICHET", "5"},
        {"exchange", "GUICHET", "zz"},
        {"exchange", "GUICHET", "0x56"},
        {"exchange", "NEUFCARAC", "56"},
        {"exchange", "GUICHET", "--scope", "tout", "56"},
        {"exchange", "GUICHET", "--app", "DIXSEPTCARACTERES", "56"},
        {"exchange", "GUICHET", "56", "--app"},
        {"exchange", "GUICHET", "--app", "A", "--app", "B", "56"},
        {"version", "en-trop"},
        {"version", "--library"},
        {"list", "en-trop"},
        {"list", "--config-dir"},
        {"list", "--inconnue"},
    };
    for (const outils::Arguments &arguments : cas) {
        const Execution e = Executer(arguments);
        EXPECT_EQ(e.statut, SORTIE_USAGE) << arguments[0] << ": " << e.erreurs;
        EXPECT_EQ(e.sortie, "");
        EXPECT_EQ(e.erreurs.rfind("mirdo: " + arguments[0] + ": ", 0), 0u) << e.erreurs;
        EXPECT_TRUE(Contient(e.erreurs, "\nusage: mirdo " + arguments[0] + " ")) << e.erreurs;
    }
}

TEST(CommandeUsage, ChaqueCommandeASonAide)
{
    for (const char *nom : {"demo", "check", "exchange", "version", "list"}) {
        for (const outils::Arguments &arguments :
             {outils::Arguments{"help", nom}, outils::Arguments{nom, "--help"}}) {
            const Execution e = Executer(arguments);
            EXPECT_EQ(e.statut, SORTIE_SUCCES) << nom;
            EXPECT_EQ(e.sortie.rfind(std::string("usage: mirdo ") + nom, 0), 0u) << e.sortie;
        }
        EXPECT_TRUE(Contient(Executer({"help"}).sortie, std::string("  mirdo ") + nom + " "))
            << nom;
    }
}

// No library loaded: nothing of the machine is touched, on either system.
TEST(CommandeClient, UneBibliothequeIntrouvableOuEtrangereSortEn1)
{
    const std::string absente = test::RepertoireExecutable() + "/absente-mirdo.lib";
    const std::string etrangere = test::CheminPilote("pilote_simule");
    const struct {
        outils::Arguments arguments;
        const char *raison;
    } cas[] = {
        {{"version", "--library", absente}, ": cannot be loaded: no such file"},
        {{"exchange", "GUICHET", "56", "--library", absente}, ": cannot be loaded: no such file"},
        {{"demo", "--library", absente}, ": no such file"},
        {{"version", "--library", etrangere},
         ": cannot be loaded: not a MIRDOW32 library: it does not export OuvrirSession, "
         "FermerSession, DebutExclusivite"},
    };
    for (const auto &c : cas) {
        const Execution e = Executer(c.arguments);
        EXPECT_EQ(e.statut, SORTIE_ECHEC) << e.erreurs;
        EXPECT_EQ(e.sortie, "");
        EXPECT_TRUE(Contient(e.erreurs, c.raison)) << e.erreurs;
    }
}

class CommandeVersion : public ::testing::Test {
protected:
    RepertoireEssai rep;
};

TEST_F(CommandeVersion, LaVersionEtCelleDuPilote)
{
    SANS_REPERTOIRE_PRIVE();
    rep.Ecrire("mirdo.ini", Texte(ConfigSimple(rep.CopierPilote("pilote_simule"))));
    const VariableRepertoire variable(rep.Chemin());
    const Execution e = Executer({"version"});
    EXPECT_EQ(e.statut, SORTIE_SUCCES) << e.erreurs;
    EXPECT_TRUE(Contient(e.sortie,
                         "\nversion         03.05\n"
                         "initialisation  CR_OK: success\n"
                         "drivers         protocol 1  version \"S100\"\n"))
        << e.sortie;
}

TEST_F(CommandeVersion, SansConfigurationLeStatutLeDit)
{
    SANS_REPERTOIRE_PRIVE();
    const VariableRepertoire variable(rep.Chemin());
    const Execution e = Executer({"version"});
    EXPECT_EQ(e.statut, SORTIE_ECHEC);
    EXPECT_TRUE(Contient(e.sortie,
                         "\nversion         03.05\n"
                         "initialisation  CR_CONFIG_ABSENTE (0x8001): configuration file missing\n"
                         "drivers         none identified\n"))
        << e.sortie;
}

struct CasEchange {
    const char *nom;
    outils::Arguments arguments;
    int statut;
    std::vector<std::string> presents;
    std::vector<std::string> absents;
};

void PrintTo(const CasEchange &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

class CommandeExchange : public ::testing::TestWithParam<CasEchange> {};

// The simulated driver: PRINC echoes; PAD 0 holds it, so the status command
// answers 53 00 00 only in MODE=CMD (see the characteristics of each case).
TEST_P(CommandeExchange, DialogueEtDefaitCeQuIlAFait)
{
    SANS_REPERTOIRE_PRIVE();
    RepertoireEssai rep;
    Ini ini = ConfigSimple(rep.CopierPilote("pilote_simule"));
    ini["Canal1"]["Caracteristiques"] = "MODE=CMD REF=0x41";
    rep.Ecrire("mirdo.ini", Texte(ini));
    const VariableRepertoire variable(rep.Chemin());
    outils::Arguments arguments{"exchange"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const Execution e = Executer(arguments);
    EXPECT_EQ(e.statut, GetParam().statut) << e.sortie << e.erreurs;
    for (const std::string &p : GetParam().presents)
        EXPECT_TRUE(Contient(e.sortie, p)) << p << "\nin:\n" << e.sortie;
    for (const std::string &a : GetParam().absents)
        EXPECT_FALSE(Contient(e.sortie, a)) << a << "\nin:\n" << e.sortie;
}

const CasEchange casEchanges[] = {
    {"DeuxMessages",
     {"PRINC", "56", "5100"},
     SORTIE_SUCCES,
     {"  OuvrirSession(\"MIRDO\", \"PRINC\")       CR_OK: success\n    session 1, LAD 3\n",
      "  DebutExclusivite(\"1:3\")               CR_OK: success\n",
      "    received  53 49 4d 55 4c 45 20 53 31 30 30  |SIMULE S100|\n",
      "    sent      51 00  |Q.|\n    received  51 00  |Q.|\n",
      "  FinExclusivite(1)                     CR_OK: success\n",
      "  FermerSession(1)                      CR_OK: success\n"},
     {}},
    {"AliasApplicationEtPortee",
     {"AUX1", "--app", "CAISSE", "--scope", "channel", "53"},
     SORTIE_SUCCES,
     {"OuvrirSession(\"CAISSE\", \"AUX1\")", "DebutExclusivite(\"1:1\")",
      "    received  53 00 00  |S..|\n"},
     {}},
    {"UnRefusNArretePasLesMessagesSuivants",
     {"PRINC", "--scope=pad", "4101", "56"},
     SORTIE_ECHEC,
     {"DebutExclusivite(\"1:2\")",
      "driver status 0x9001 SIMULE_REFUS\n    a protocol driver's own status",
      "    why: the message starts with 0x41, the refused command (REF=)\n",
      "  Echange(session 1, 1 byte)            CR_OK: success\n    sent      56 ",
      "  FinExclusivite(1)", "  FermerSession(1)"},
     {}},
    {"LecteurInconnu",
     {"AUTRE", "56"},
     SORTIE_ECHEC,
     {"CR_LECTEUR_INCONNU (0x2000): reader name not configured\n"},
     {"DebutExclusivite", "FermerSession"}},
};

// The library answers 0x2000 and nothing more for a name it does not
// know; the tool names the configured ones a slip away.
TEST(CommandeExchangeNom, UnNomInconnuProposeLesNomsVoisins)
{
    SANS_REPERTOIRE_PRIVE();
    RepertoireEssai rep;
    const std::string ini =
        rep.Ecrire("mirdo.ini", Texte(ConfigSimple(rep.CopierPilote("pilote_simule"))));
    const VariableRepertoire variable(rep.Chemin());
    const struct {
        const char *nom;
        std::string erreur;
    } cas[] = {
        {"princ", "mirdo: exchange: no reader \"princ\"; did you mean PRINC?\n"},
        {"PRNC", "mirdo: exchange: no reader \"PRNC\"; did you mean PRINC?\n"},
        {"RPINC", "mirdo: exchange: no reader \"RPINC\"; did you mean PRINC?\n"},
        {"aux2", "mirdo: exchange: no reader \"aux2\"; did you mean AUX1?\n"},
        {"GUICHET",
         "mirdo: exchange: no reader \"GUICHET\" in " + ini + " (mirdo list shows its readers)\n"},
    };
    for (const auto &c : cas) {
        const Execution e = Executer({"exchange", c.nom, "56"});
        EXPECT_EQ(e.statut, SORTIE_ECHEC);
        EXPECT_TRUE(Contient(e.sortie, "CR_LECTEUR_INCONNU (0x2000)")) << e.sortie;
        EXPECT_EQ(e.erreurs, c.erreur);
    }
}

// A driver without the optional entry points: its status has no name, and
// the tool says that it gives no reason.
TEST(CommandeExchangeNom, UnPiloteSansRaisonLeDit)
{
    SANS_REPERTOIRE_PRIVE();
    RepertoireEssai rep;
    const std::string pilote = rep.CopierPilote("pilote_test");
    rep.Ecrire("mirdo.ini", Texte(ConfigSimple(pilote)));
    const VariableRepertoire variable(rep.Chemin());
    test::PiloteTestControle controle(rep.Chemin(pilote));
    ASSERT_TRUE(controle.Pret());
    controle.FixerStatut("ProExchange", 0, 0x9123);
    const Execution e = Executer({"exchange", "PRINC", "56"});
    EXPECT_EQ(e.statut, SORTIE_ECHEC);
    EXPECT_TRUE(Contient(e.sortie,
                         "driver status 0x9123\n    a protocol driver's own status, passed "
                         "back unchanged\n    why: the driver gives no reason (it has no "
                         "ProLastError)\n"))
        << e.sortie;
}

INSTANTIATE_TEST_SUITE_P(Commande, CommandeExchange, ::testing::ValuesIn(casEchanges),
                         [](const ::testing::TestParamInfo<CasEchange> &cas) {
                             return cas.param.nom;
                         });

std::string RepertoireDuRapport(const std::string &sortie)
{
    const std::string marque = "  directory       ";
    const size_t debut = sortie.find(marque);
    if (debut == std::string::npos)
        return "";
    const size_t fin = sortie.find(" (", debut);
    return sortie.substr(debut + marque.size(), fin - debut - marque.size());
}

TEST(CommandeDemo, LeScenarioVaJusquAuBoutEtNeLaisseRien)
{
    SANS_REPERTOIRE_PRIVE();
    const VariableRepertoire variable("/repertoire-du-test");
    const Execution e = Executer({"demo"});
    EXPECT_EQ(e.statut, SORTIE_SUCCES) << e.erreurs << e.sortie;
    EXPECT_EQ(e.erreurs, "");
    EXPECT_FALSE(Contient(e.sortie, "!!")) << e.sortie;
    const char *attendus[] = {
        "OuvrirSession(\"AUDIT\", \"CAISSE1\")",
        "CR_CONFLIT_EXCLUSIVITE (0x0004)\n",
        "held by application \"VENTE\"",
        "received  53 49 4d 55 4c 45 20 53 31 30 30  |SIMULE S100|\n",
        "driver status 0x9001 SIMULE_REFUS\n",
        "why: the message starts with 0x41, the refused command (REF=)\n",
        "read      74 69 63 6b 65 74 20 30 30 34 32  |ticket 0042|\n",
        "        LAD 1  exclusivity 0  context 11 bytes (block ",
        "the trace file is gone",
    };
    for (const char *a : attendus)
        EXPECT_TRUE(Contient(e.sortie, a)) << a << "\nin:\n" << e.sortie;
    const std::string repertoire = RepertoireDuRapport(e.sortie);
    ASSERT_FALSE(repertoire.empty()) << e.sortie;
    EXPECT_FALSE(std::filesystem::exists(repertoire)) << repertoire;
    EXPECT_EQ(outils::RepertoireWindowsCourant(), "/repertoire-du-test/");
}

TEST(CommandeDemo, UneAutreConfigurationSeVoitAuxSurprises)
{
    SANS_REPERTOIRE_PRIVE();
    RepertoireEssai rep;
    const std::string config = rep.Ecrire("autre.ini", Texte(ConfigSimple("pilote_simule")));
    const Execution e = Executer({"demo", "--config", config});
    EXPECT_EQ(e.statut, SORTIE_ECHEC);
    EXPECT_TRUE(Contient(e.sortie, "CR_LECTEUR_INCONNU (0x2000)")) << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, "           !! expected CR_OK\n")) << e.sortie;
    EXPECT_TRUE(Contient(e.erreurs, "did not answer as expected")) << e.erreurs;
}

}  // namespace
}  // namespace mirdo::essais
