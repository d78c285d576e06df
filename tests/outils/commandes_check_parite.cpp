// The checker reads mirdo.ini as the library does: the profile functions'
// table of cases (cas_profil.h) run through the checker's own reading of each
// file (config/lignes_ini.h), its answer compared with the build's profile
// reader on the same file. Under wine that reader is the real
// GetPrivateProfileStringA and GetPrivateProfileIntA.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cas_profil.h"
#include "config/lignes_ini.h"
#include "../plateforme/fichiers_essai.h"
#include "platform/lexique_ini.h"
#include "platform/platform.h"

namespace mirdo::essai {
namespace {

// The cases with a file to read: the checker reads files that exist.
template <typename Cas, size_t N>
std::vector<Cas> AvecFichier(const Cas (&cas)[N])
{
    std::vector<Cas> retenus;
    for (const Cas &c : cas)
        if (c.contenu != FICHIER_ABSENT && c.contenu != REPERTOIRE_ABSENT &&
            c.contenu != REPERTOIRE)
            retenus.push_back(c);
    return retenus;
}

// What the profile functions answer with a buffer of 64.
std::string Lire(const std::string &fichier, const char *section, const char *cle,
                 const char *defaut)
{
    char tampon[64];
    PlateformeSysteme().LireProfilTexte(section, cle, defaut, tampon, sizeof tampon,
                                        fichier.c_str());
    return tampon;
}

// A value as GetPrivateProfileStringA copies it whole: one pair of matching
// quotes around it stripped.
std::string SansGuillemets(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v.substr(0, 63));
}

class CheckParite : public ::testing::TestWithParam<CasTexte> {};

// The checker finds a key exactly when the profile functions do (their
// answer then does not depend on the default), with the same value.
TEST_P(CheckParite, LitLaCleCommeLesFonctionsDeProfil)
{
    const CasTexte &cas = GetParam();
    const std::string fichier = FichierNeuf(std::string(cas.contenu));
    LignesIni lignes;
    ASSERT_EQ(lignes.Lire(fichier.c_str()), nullptr);
    for (LigneLue l; lignes.Suivante(l);) {
    }
    const std::string avecA = Lire(fichier, cas.section, cas.cle,
                                   "\x01"
                                   "A");
    const bool presente = avecA == Lire(fichier, cas.section, cas.cle,
                                        "\x01"
                                        "B");
    // The checker asks with the names as the lexer gives them, trimmed.
    std::string_view valeur;
    ASSERT_EQ(lignes.Valeur(ini::Rogner(cas.section), ini::Rogner(cas.cle), valeur), presente);
    if (presente) {
        EXPECT_EQ(SansGuillemets(valeur), avecA);
    }
}

INSTANTIATE_TEST_SUITE_P(Profil, CheckParite, ::testing::ValuesIn(AvecFichier(CAS_TEXTE)),
                         [](const ::testing::TestParamInfo<CasTexte> &cas) {
                             return cas.param.nom;
                         });

class CheckPariteEntier : public ::testing::TestWithParam<CasEntier> {};

// The checker's reading of a number (where it stops, what it gives) from
// the text GetPrivateProfileIntA reads agrees with GetPrivateProfileIntA.
TEST_P(CheckPariteEntier, LitLeNombreCommeGetPrivateProfileIntA)
{
    const CasEntier &cas = GetParam();
    const std::string fichier = FichierNeuf(std::string(cas.contenu));
    char texte[ini::TAILLE_ENTIER];
    Plateforme &p = PlateformeSysteme();
    const uint32_t lu = p.LireProfilEntier("S", cas.cle, cas.defaut, fichier.c_str());
    // No text is the default, and the checker leaves it to the loader.
    if (p.LireProfilTexte("S", cas.cle, "", texte, sizeof texte, fichier.c_str()) == 0)
        EXPECT_EQ(lu, static_cast<uint32_t>(cas.defaut));
    else
        EXPECT_EQ(ini::LireNombre(texte).valeur, lu);
}

INSTANTIATE_TEST_SUITE_P(Profil, CheckPariteEntier, ::testing::ValuesIn(AvecFichier(CAS_ENTIER)),
                         [](const ::testing::TestParamInfo<CasEntier> &cas) {
                             return cas.param.nom;
                         });

}  // namespace
}  // namespace mirdo::essai
