// mirdo check: the library's loader run on a file before it is installed,
// its status named, where it stopped, the drivers it would load, the exit
// status, and the tree for Graphviz.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "commandes_essai.h"
#include "installation.h"
#include "mirdo/verification/rendu_dot.h"
#include "mirdo/verification/rendu_examen.h"
#include "mirdo/rendu/statut_texte.h"
#include "mirdo_statuts.h"

namespace mirdo::essais {
namespace {

using outils::SORTIE_ECHEC;
using outils::SORTIE_SUCCES;

// Base of every fixture here that runs the command. A test takes the valid configuration from
// Bonne, changes a key or two, hands it to Verifier, then searches the captured output, error text
// and exit status. Because the starting configuration passes the check, whatever the report
// complains about comes from the test's own change.
class CommandeCheck : public ::testing::Test {
protected:
    // Writes the configuration into the test's directory as essai.ini and runs "check" on that
    // path. The options go after the path, so {"--dot"} gives check, path, --dot. Files the
    // configuration refers to must be in place before this call.
    Execution Verifier(const Ini &ini, const outils::Arguments &options = {})
    {
        outils::Arguments arguments{"check", rep.Ecrire("essai.ini", Texte(ini))};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return Executer(arguments);
    }
    // Has a side effect: it copies the simulated driver into the directory on each call, so the
    // driver named by the configuration exists. The configuration is returned by value and the
    // caller may alter it freely.
    Ini Bonne() { return ConfigSimple(rep.CopierPilote("pilote_simule")); }

    // GoogleTest builds a new fixture for each test, so each test, and each parameter value, has
    // its own directory object.
    RepertoireEssai rep;
};

TEST_F(CommandeCheck, UnFichierPretAInstallerSortEn0)
{
    const Execution e = Verifier(Bonne());
    EXPECT_EQ(e.statut, SORTIE_SUCCES) << e.sortie;
    EXPECT_EQ(e.erreurs, "");
    // Each element is searched for on its own: lines within one element must follow each other
    // exactly, but the order of the elements is not checked.
    const char *attendus[] = {
        "load           CR_OK: success\n",
        "  channel type 1  index \"1\"  protocol 1  connection 1  section [Canal1]\n"
        "      characteristics \"MODE=ECHO\"\n"
        "      driver         accepts them\n"
        "    PAD 0\n"
        "      LAD 3\n"
        "        name PRINC (own name)\n"
        "        name AUX1 (alias 1)\n",
        "    entry points   all nine\n"
        "    reasons        ProCheckCharacteristics, ProStatusName, ProLastError\n"
        "    version        \"S100\"  (ProIdentify: CR_OK)\n",
        "Result: no problem, ready to install\n",
    };
    for (const char *attendu : attendus)
        EXPECT_TRUE(Contient(e.sortie, attendu)) << attendu << "\nin:\n" << e.sortie;
}

// One way to spoil the valid configuration, with the status and the place the report must then
// give.
struct CasFaute {
    const char *nom;
    // Edits the configuration in place, before it is written to disk.
    std::function<void(Ini &)> modifier;
    // The loader's status, compared through its text; the command's own exit status is
    // SORTIE_ECHEC for each of these cases.
    uint16_t statut;
    const char *lieu;  // the "stops at" line's text
};

// GoogleTest finds this overload through the parameter's namespace and prints the case's name;
// otherwise it would dump the bytes of the structure.
void PrintTo(const CasFaute &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

// CommandeCheck already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CommandeCheckFaute : public CommandeCheck, public ::testing::WithParamInterface<CasFaute> {};

TEST_P(CommandeCheckFaute, NommeLeStatutEtLaCle)
{
    Ini ini = Bonne();
    GetParam().modifier(ini);
    const Execution e = Verifier(ini);
    EXPECT_EQ(e.statut, SORTIE_ECHEC);
    EXPECT_TRUE(
        Contient(e.sortie, "load           " + outils::TexteStatut(GetParam().statut) + "\n"))
        << e.sortie;
    // The newline closes the expected text, so nothing may follow the place on this line. The
    // problem list below is searched without it and may go on after the place.
    EXPECT_TRUE(Contient(e.sortie, std::string("stops at       ") + GetParam().lieu + "\n"))
        << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, "  - the load stops at " + std::string(GetParam().lieu)))
        << e.sortie;
}

// The cases follow the width at which a value is read. Tcanal "256" is cut to 8 bits and becomes
// 0, while PAD "256" stays 256 and is out of range. Some readable values stand for a missing key:
// NbCanaux "1000" and Protocole "65535" give the same status as no key at all, whereas NbCanaux
// "0" gives CR_CONFIG_NOMBRE.
const CasFaute casFautes[] = {
    {"SansNbCanaux", [](Ini &i) { i.erase("CONFIG"); }, CR_CONFIG_NBCANAUX,
     "[CONFIG] NbCanaux (no such key)"},
    {"NbCanaux0", [](Ini &i) { i["CONFIG"]["NbCanaux"] = "0"; }, CR_CONFIG_NOMBRE,
     "[CONFIG] NbCanaux = \"0\": read as 0, outside 1 to 255"},
    // The text as the file holds it, with what the library read it as.
    {"NbCanaux1000", [](Ini &i) { i["CONFIG"]["NbCanaux"] = "1000"; }, CR_CONFIG_NBCANAUX,
     "[CONFIG] NbCanaux = \"1000\": read as 1000, the value the library takes for no key"},
    {"NbCanauxHexMajuscule", [](Ini &i) { i["CONFIG"]["NbCanaux"] = "0X3"; }, CR_CONFIG_NOMBRE,
     "[CONFIG] NbCanaux = \"0X3\": read as 0, outside 1 to 255"},
    {"NomLADLong", [](Ini &i) { i["Canal1.PAD1.LAD1"]["NomLAD"] = "BADGELONGNAME"; }, CR_CONFIG_NOM,
     "[Canal1.PAD1.LAD1] NomLAD = \"BADGELONGNAME\": a name is 1 to 8 characters"},
    {"Protocole65535", [](Ini &i) { i["Canal1"]["Protocole"] = "65535"; }, CR_CONFIG_PROTOCOLE,
     "[Canal1] Protocole = \"65535\": read as 65535 on 16 bits, the value the library takes for "
     "no key"},
    {"TcanalZero", [](Ini &i) { i["Canal1"]["Tcanal"] = "256"; }, CR_CONFIG_CANAL,
     "[Canal1] Tcanal = \"256\": read as 0 on 8 bits; a channel type is 1 to 255"},
    {"SansProtocole", [](Ini &i) { i["Canal1"].erase("Protocole"); }, CR_CONFIG_PROTOCOLE,
     "[Canal1] Protocole (no such key)"},
    {"Protocole100", [](Ini &i) { i["Canal1"]["Protocole"] = "100"; }, CR_PROTOCOLE_INVALIDE,
     "[Canal1] Protocole = \"100\": read as 100 on 16 bits, outside 0 to 99"},
    {"IndexVide", [](Ini &i) { i["Canal1"]["Index"] = ""; }, CR_CONFIG_CANAL,
     "[Canal1] Index = \"\": an index must not be empty"},
    {"NbPAD0", [](Ini &i) { i["Canal1"]["NbPAD"] = "0"; }, CR_CONFIG_NOMBRE,
     "[Canal1] NbPAD = \"0\": read as 0, outside 1 to 255"},
    {"PAD256", [](Ini &i) { i["Canal1.PAD1"]["PAD"] = "256"; }, CR_CONFIG_PAD,
     "[Canal1.PAD1] PAD = \"256\": read as 256, outside 0 to 255"},
    {"LADAbsent", [](Ini &i) { i["Canal1.PAD1.LAD1"].erase("LAD"); }, CR_CONFIG_LAD,
     "[Canal1.PAD1.LAD1] LAD (no such key)"},
    {"NomLADNeuf", [](Ini &i) { i["Canal1.PAD1.LAD1"]["NomLAD"] = "ABCDEFGHI"; }, CR_CONFIG_NOM,
     "[Canal1.PAD1.LAD1] NomLAD = \"ABCDEFGHI\": a name is 1 to 8 characters"},
    {"NbAlias256", [](Ini &i) { i["Canal1.PAD1.LAD1"]["NbAlias"] = "256"; }, CR_CONFIG_NOMBRE,
     "[Canal1.PAD1.LAD1] NbAlias = \"256\": read as 256, outside 0 to 255"},
    {"AliasManquant", [](Ini &i) { i["Canal1.PAD1.LAD1"]["NbAlias"] = "2"; }, CR_CONFIG_NOM,
     "[Canal1.PAD1.LAD1] NomAlias2 (no such key)"},
};

INSTANTIATE_TEST_SUITE_P(Commande, CommandeCheckFaute, ::testing::ValuesIn(casFautes),
                         [](const ::testing::TestParamInfo<CasFaute> &cas) {
                             // Becomes part of the test's name, so it must be unique in the table
                             // and hold only letters, digits and underscores.
                             return cas.param.nom;
                         });

TEST_F(CommandeCheck, UnePanneMontreLArbreDejaConstruit)
{
    Ini ini = Bonne();
    // The base configuration has one alias, so the load fails on NomAlias2, after the LAD, its own
    // name and AUX1 were read; these must still be shown.
    ini["Canal1.PAD1.LAD1"]["NbAlias"] = "2";
    const Execution e = Verifier(ini);
    EXPECT_TRUE(Contient(
        e.sortie, "      LAD 3\n        name PRINC (own name)\n        name AUX1 (alias 1)\n"))
        << e.sortie;
}

// One unsuitable driver under an otherwise valid configuration.
struct CasPilote {
    const char *nom;
    // Sets up the directory and answers the NomLib value; empty leaves no key.
    std::function<std::string(const RepertoireEssai &)> installer;
    const char *probleme;  // in the problem's sentence
};

void PrintTo(const CasPilote &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

class CommandeCheckPilote : public CommandeCheck,
                            public ::testing::WithParamInterface<CasPilote> {};

// The load itself must answer CR_OK: a bad driver is not a loader fault, but it is counted as
// exactly one problem and makes the command fail.
TEST_P(CommandeCheckPilote, UnPiloteQuiNeConvientPasSortEn1)
{
    Ini ini = Bonne();
    // Runs before Verifier, since the files it creates must exist when the command looks for the
    // driver.
    const std::string nomLib = GetParam().installer(rep);
    // The whole section goes, not just its key; the report still words this as a section without
    // NomLib.
    if (nomLib.empty())
        ini.erase("Protocole1");
    else
        ini["Protocole1"]["NomLib"] = nomLib;
    const Execution e = Verifier(ini);
    EXPECT_EQ(e.statut, SORTIE_ECHEC) << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, "load           CR_OK: success\n")) << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, std::string("  - protocol 1: "))) << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, GetParam().probleme)) << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, "Result: 1 problem,")) << e.sortie;
}

// Nom16Bits copies the same driver that passes elsewhere, so only its file name can be at fault.
// SansExtension gives the bare name although Bonne has already put a copy of that driver in the
// directory.
const CasPilote casPilotes[] = {
    {"SansNomLib", [](const RepertoireEssai &) { return std::string(); },
     "section [Protocole1] has no NomLib key"},
    {"Absent", [](const RepertoireEssai &) { return std::string("absent.lib"); },
     "absent.lib: no such file\n"},
    {"SansExtension", [](const RepertoireEssai &) { return std::string("pilote_simule"); },
     "pilote_simule: no such file (NomLib has no extension)"},
    {"Nom16Bits",
     [](const RepertoireEssai &r) { return r.CopierPilote("pilote_simule", "simw16.lib"); },
     "simw16.lib holds w16 or W16"},
    {"PasUneBibliotheque",
     [](const RepertoireEssai &r) {
         // The file has to exist, or the report would stop at "no such file" and never reach the
         // system's refusal.
         r.Ecrire("faux.lib", "ni un .so ni un .dll");
         return std::string("faux.lib");
     },
     "faux.lib: the system refuses to load it: "},
    {"Incomplet", [](const RepertoireEssai &r) { return r.CopierPilote("pilote_incomplet"); },
     " lacks ProGetStatus: CR_PILOTE_INCOMPLET (0x8014)"},
};

INSTANTIATE_TEST_SUITE_P(Commande, CommandeCheckPilote, ::testing::ValuesIn(casPilotes),
                         [](const ::testing::TestParamInfo<CasPilote> &cas) {
                             return cas.param.nom;
                         });

// The system's own reason follows the refusal: dlerror names what is wrong
// with the file, Windows gives its text and its code (193, not a valid image).
TEST_F(CommandeCheck, UnPiloteRefuseVientAvecLaRaisonDuSysteme)
{
    Ini ini = Bonne();
    rep.Ecrire("faux.lib", "ni un .so ni un .dll");
    ini["Protocole1"]["NomLib"] = "faux.lib";
    const Execution e = Verifier(ini);
#if defined(_WIN64)
    // wine64 answers 2 (not found) for a file that is no image, where
    // Windows answers 193; the system's code is shown either way.
    const bool raison = Contient(e.sortie, "error 193\n") || Contient(e.sortie, "error 2\n");
#elif defined(_WIN32)
    const bool raison = Contient(e.sortie, "error 193\n");
#else
    // Looks for the full path followed by a colon and leaves the rest of the wording to the
    // system.
    const bool raison = Contient(e.sortie, rep.Chemin("faux.lib") + ": ");
#endif
    EXPECT_TRUE(Contient(e.sortie, std::string("faux.lib: the system refuses to load it: ")))
        << e.sortie;
    EXPECT_TRUE(raison) << e.sortie;
}

TEST_F(CommandeCheck, UnIndexHorsDe1A63EstUnProbleme)
{
    Ini ini = Bonne();
    // One above the highest accepted number. The loader takes it, so the fault shows only as a
    // problem found by the check.
    ini["Canal1"]["Index"] = "64";
    const Execution e = Verifier(ini);
    EXPECT_EQ(e.statut, SORTIE_ECHEC);
    EXPECT_TRUE(Contient(e.sortie, "load           CR_OK: success\n")) << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, "index number 64 is outside 1 to 63")) << e.sortie;
}

TEST_F(CommandeCheck, UnFichierIntrouvableEstUneConfigurationAbsente)
{
    // Calls Executer directly because Verifier would create the file.
    const Execution e = Executer({"check", rep.Chemin("absent.ini")});
    EXPECT_EQ(e.statut, SORTIE_ECHEC);
    EXPECT_TRUE(
        Contient(e.sortie, "load           " + outils::TexteStatut(CR_CONFIG_ABSENTE) + "\n"))
        << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, "No such file")) << e.sortie;
}

TEST_F(CommandeCheck, SansCheminLitLeRepertoireWindows)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Windows directory is the system's, shared with other tests";
#endif
    // A named object, so that it lives until the test ends; a temporary would be destroyed before
    // the command runs.
    const VariableRepertoire variable(rep.Chemin());
    rep.Ecrire("mirdo.ini", Texte(Bonne()));
    const Execution e = Executer({"check"});
    EXPECT_EQ(e.statut, SORTIE_SUCCES) << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, "configuration  " + rep.Chemin("mirdo.ini") + "\n")) << e.sortie;
}

// The graph: one node line per record (the file, the channel, the PAD, the
// LAD with its names), one edge per parent link, labels escaped.
TEST_F(CommandeCheck, DotDonneUnGrapheValide)
{
    Ini ini = Bonne();
    ini["Canal1"]["Index"] = "a\"b\\c";
    const Execution e = Verifier(ini, {"--dot"});
    EXPECT_EQ(e.statut, SORTIE_ECHEC);  // index number 0: a problem, told on the error stream
    EXPECT_TRUE(Contient(e.erreurs, "1 problem(s), 0 warning(s); run without --dot")) << e.erreurs;
    ASSERT_EQ(e.sortie.rfind("digraph mirdo {\n", 0), 0u) << e.sortie;
    // With fewer than two characters, size() - 2 would wrap round and substr would throw.
    ASSERT_GE(e.sortie.size(), 2u);
    EXPECT_EQ(e.sortie.substr(e.sortie.size() - 2), "}\n");
    const std::string attendus[] = {
        "  n0 [label=\"essai.ini\\nCR_OK\", shape=folder];\n",
        "  n1 [label=\"channel type 1\\nindex \\\"a\\\\\\\"b\\\\\\\\c\\\"\\nprotocol 1, connection "
        "1\"];\n",
        "  n0 -> n1;\n",
        "  n2 [label=\"PAD 0\"];\n",
        "  n1 -> n2;\n",
        "  n3 [label=\"LAD 3\\n\\\"PRINC\\\"\\nalias 1 \\\"AUX1\\\"\", shape=ellipse];\n",
        "  n2 -> n3;\n",
    };
    for (const std::string &ligne : attendus)
        EXPECT_TRUE(Contient(e.sortie, ligne)) << ligne << "\nin:\n" << e.sortie;
    // The seven lines above, the opening and the closing brace make nine; the total of ten leaves
    // room for one more line, so a stray node or edge is noticed.
    EXPECT_EQ(std::count(e.sortie.begin(), e.sortie.end(), '\n'), 10);
}

TEST(CommandeDot, EchappementDesLibelles)
{
    // A quote gains one backslash and a backslash is doubled. Other bytes, such as a newline, are
    // first written as \x and two hex digits, then that backslash is doubled too: a newline
    // between a and b gives a\\x0ab, where the final b is the letter and not a digit.
    const std::pair<std::string, std::string> cas[] = {
        {"abc", "abc"},        {"a\"b", "a\\\"b"},
        {"a\\b", "a\\\\b"},    {std::string("a\x01\xff", 3), "a\\\\x01\\\\xff"},
        {"a\nb", "a\\\\x0ab"},
    };
    for (const auto &[texte, attendu] : cas)
        EXPECT_EQ(outils::EchapperDot(texte), attendu) << texte;
}

}  // namespace
}  // namespace mirdo::essais
