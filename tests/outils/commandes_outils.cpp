// The small pieces the subcommands are made of: hex messages, status texts,
// the copy of a configuration for the demo, the kinds of usDump records.
#include <gtest/gtest.h>

#include "mirdo/commandes/adaptation_config.h"
#include "mirdo/rendu/collecte_enregistrements.h"
#include "mirdo/rendu/octets_texte.h"
#include "mirdo/rendu/statut_texte.h"

namespace mirdo::outils {
namespace {

TEST(CommandeHex, LesMessagesDeLaLigneDeCommande)
{
    const struct {
        const char *texte;
        bool lu;
        Octets octets;
    } cas[] = {
        {"56", true, {0x56}},
        {"5600FF", true, {0x56, 0x00, 0xFF}},
        {"5600ff", true, {0x56, 0x00, 0xFF}},
        {"", false, {}},
        {"5", false, {}},
        {"560", false, {}},
        {"zz", false, {}},
        {"0x56", false, {}},
        {"56 00", false, {}},
        {"5g", false, {}},
    };
    for (const auto &c : cas) {
        Octets octets{0xAA};
        EXPECT_EQ(LireHex(c.texte, octets), c.lu) << c.texte;
        EXPECT_EQ(octets, c.octets) << c.texte;
    }
}

TEST(CommandeHex, HexEtAsciiAlignes)
{
    EXPECT_EQ(HexEtAscii({0x53, 0x00, 0x7F, 0x41}), "53 00 7f 41  |S..A|");
    EXPECT_EQ(HexEtAscii({0x56}, 8), "56        |V|");
    EXPECT_EQ(HexEtAscii({}), "(no byte)");
}

TEST(CommandeStatut, NomEtSignification)
{
    const std::pair<uint16_t, const char *> cas[] = {
        {0x0000, "CR_OK: success"},
        {0x0004,
         "CR_CONFLIT_EXCLUSIVITE (0x0004): the request conflicts with an exclusivity in force"},
        {0x8011,
         "CR_CONFIG_NOM (0x8011): a LAD name or alias is empty or longer than 8 characters"},
        {0x9001, "driver status 0x9001: a protocol driver's own status, passed back unchanged"},
        {0x0003, "driver status 0x0003: a protocol driver's own status, passed back unchanged"},
    };
    for (const auto &[valeur, texte] : cas)
        EXPECT_EQ(TexteStatut(valeur), texte) << valeur;
}

TEST(CommandeAdaptation, DirExeEtNomLibSeulement)
{
    const struct {
        const char *nom;
        const char *avant;
        const char *apres;
    } cas[] = {
        {"DirExeRemplace", "[DIR]\nDirExe=/ancien/\n", "[DIR]\nDirExe=/d/\n"},
        {"CasseEtEspaces", "[dir]\n direxe = x\n", "[dir]\n direxe =/d/\n"},
        {"SectionAjoutee", "[CONFIG]\nNbCanaux=1\n", "[CONFIG]\nNbCanaux=1\n[DIR]\nDirExe=/d/\n"},
        {"CleAjouteeDansSaSection", "[DIR]\nAutre=1\n[TRACE]\n",
         "[DIR]\nAutre=1\nDirExe=/d/\n[TRACE]\n"},
        {"SeulLePremierDirExe", "[DIR]\nDirExe=a\nDirExe=b\n", "[DIR]\nDirExe=/d/\nDirExe=b\n"},
        {"NomLibSansExtension", "[Protocole1]\nNomLib=pilote\n[DIR]\nDirExe=\n",
         "[Protocole1]\nNomLib=pilote.so\n[DIR]\nDirExe=/d/\n"},
        {"NomLibAvecExtension", "[Protocole1]\nNomLib=pilote.dll\n[DIR]\nDirExe=\n",
         "[Protocole1]\nNomLib=pilote.dll\n[DIR]\nDirExe=/d/\n"},
        {"NomLibVide", "[Protocole2]\nNomLib=\n[DIR]\nDirExe=\n",
         "[Protocole2]\nNomLib=\n[DIR]\nDirExe=/d/\n"},
        {"NomLibHorsProtocole", "[Canal1]\nNomLib=x\n[DIR]\nDirExe=\n",
         "[Canal1]\nNomLib=x\n[DIR]\nDirExe=/d/\n"},
        {"FinsDeLigneEtCommentaires", "; un mot\r\n[DIR]\r\nDirExe=\r\n",
         "; un mot\n[DIR]\nDirExe=/d/\n"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(AdapterConfiguration(c.avant, "/d/", ".so"), c.apres) << c.nom;
}

TEST(CommandeCollecte, LeGenreSelonLaTaille)
{
    const std::pair<uint16_t, uint16_t> cas[] = {{60, 1}, {64, 2}, {90, 3}, {44, 4},
                                                 {50, 5}, {11, 6}, {0, 0},  {91, 0}};
    for (const auto &[taille, genre] : cas)
        EXPECT_EQ(GenreSelonTaille(taille), genre) << taille;
}

TEST(CommandeCollecte, UnEnregistrementSansParentEstRefuse)
{
    CollecteEnregistrements collecte;
    const uint8_t pad[44] = {7};
    EXPECT_FALSE(collecte.Ajouter(4, pad, 43));
    EXPECT_FALSE(collecte.Ajouter(9, pad, 44));
    ASSERT_TRUE(collecte.Ajouter(4, pad, 44));
    EXPECT_EQ(collecte.Nombre(), 1u);
    EXPECT_TRUE(collecte.Arbres().erreur.has_value());
}

}  // namespace
}  // namespace mirdo::outils
