// mirdo list: the readers of a configuration, by the core's examination, as
// a table and as JSON; a configuration the library refuses.
#include <gtest/gtest.h>

#include "commandes_essai.h"

namespace mirdo::essais {
namespace {

using outils::SORTIE_ECHEC;
using outils::SORTIE_SUCCES;

class CommandeList : public ::testing::Test {
protected:
    // PRINC (alias AUX1) on the simulated driver, GARDE on a channel whose
    // characteristics it refuses, in the library's order (the last section
    // first).
    void SetUp() override
    {
        Ini ini = ConfigSimple(rep.CopierPilote("pilote_simule"));
        ini["CONFIG"]["NbCanaux"] = "2";
        ini["Canal2"] = {{"Tcanal", "4"},
                         {"Index", "07"},
                         {"Protocole", "1"},
                         {"NbPAD", "1"},
                         {"Caracteristiques", "MODE=LENT"}};
        ini["Canal2.PAD1"] = {{"PAD", "2"}, {"NbLAD", "1"}};
        ini["Canal2.PAD1.LAD1"] = {{"LAD", "9"}, {"NomLAD", "GARDE"}};
        rep.Ecrire("mirdo.ini", Texte(ini));
    }
    RepertoireEssai rep;
};

TEST_F(CommandeList, UnLecteurParLigneDansLOrdreDeLaBibliotheque)
{
    const Execution e = Executer({"list", "--config-dir", rep.Chemin()});
    EXPECT_EQ(e.statut, SORTIE_SUCCES) << e.erreurs;
    const std::string pilote =
        "pilote_simule" + std::string(Contient(e.sortie, ".dll") ? ".dll" : ".so");
    const std::string attendu =
        "configuration  " + rep.Chemin("mirdo.ini") + "\nload           CR_OK: success\n\n";
    EXPECT_EQ(e.sortie.rfind(attendu, 0), 0u) << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, "READER  ALIASES  CHANNEL  PAD  LAD  PROTOCOL  DRIVER"))
        << e.sortie;
    const size_t garde =
        e.sortie.find("\nGARDE   -        4 \"07\"   2    9    1         " + pilote);
    const size_t princ =
        e.sortie.find("\nPRINC   AUX1     1 \"1\"    0    3    1         " + pilote);
    ASSERT_NE(garde, std::string::npos) << e.sortie;
    ASSERT_NE(princ, std::string::npos) << e.sortie;
    EXPECT_LT(garde, princ) << "Canal2 comes first in the library's order";
    EXPECT_TRUE(Contient(e.sortie, "S100     \"MODE=LENT\" (refused)\n")) << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, "S100     \"MODE=ECHO\"\n")) << e.sortie;
    EXPECT_TRUE(Contient(e.sortie,
                         "  - channel type 4 index \"07\": its driver refuses the "
                         "characteristics \"MODE=LENT\""))
        << e.sortie;
}

TEST_F(CommandeList, EnJson)
{
    const Execution e = Executer({"list", "--json", "--config-dir", rep.Chemin()});
    EXPECT_EQ(e.statut, SORTIE_SUCCES) << e.erreurs;
    const char *attendus[] = {
        "    {\n      \"name\": \"PRINC\",\n      \"aliases\": [\n        \"AUX1\"\n      ],\n"
        "      \"channel\": {\n        \"type\": 1,\n        \"index\": \"1\",\n"
        "        \"number\": 1,\n        \"section\": \"Canal1\"\n      },\n"
        "      \"pad\": 0,\n      \"lad\": 3,\n      \"protocol\": 1,\n",
        "        \"loads\": true,\n        \"version\": \"S100\"\n      },\n"
        "      \"characteristics\": \"MODE=ECHO\",\n",
        "\"statusName\": \"SIMULE_CARACTERISTIQUES\",\n"
        "        \"reason\": \"\\\"MODE=LENT\\\": MODE is ECHO or CMD\"\n",
    };
    for (const char *a : attendus)
        EXPECT_TRUE(Contient(e.sortie, a)) << a << "\nin:\n" << e.sortie;
}

TEST_F(CommandeList, UnFichierRefuseSortEn1)
{
    RepertoireEssai vide;
    const Execution e = Executer({"list", "--config-dir", vide.Chemin()});
    EXPECT_EQ(e.statut, SORTIE_ECHEC);
    EXPECT_TRUE(Contient(e.sortie, "load           CR_CONFIG_ABSENTE (0x8001)")) << e.sortie;
    EXPECT_TRUE(Contient(e.erreurs, "mirdo: list: " + vide.Chemin("mirdo.ini") + ": "))
        << e.erreurs;
    EXPECT_EQ(Executer({"list", "en-trop"}).statut, outils::SORTIE_USAGE);
}

}  // namespace
}  // namespace mirdo::essais
