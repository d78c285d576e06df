// The profile reader against the Win32 profile functions: one table of
// cases (cas_profil.h), run through PlateformeSysteme() in both builds. Under
// wine it checks the real GetPrivateProfileStringA and GetPrivateProfileIntA,
// natively our own reader; both passing the same table is the comparison.
// The checker runs the same table through its own reading of the file
// (tests/outils/commandes_check_parite.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "cas_profil.h"
#include "fichiers_essai.h"
#include "platform/platform.h"

namespace {

using mirdo::PlateformeSysteme;
using namespace mirdo::essai;

std::string Fichier(std::string_view contenu)
{
    if (contenu == FICHIER_ABSENT)
        return mirdo::essai::CheminNeuf();
    if (contenu == REPERTOIRE_ABSENT)
        return (std::filesystem::path(mirdo::essai::CheminNeuf()) / "mirdo.ini").string();
    if (contenu == REPERTOIRE) {
        const std::string chemin = mirdo::essai::CheminNeuf();
        std::filesystem::create_directory(chemin);
        return chemin;
    }
    return mirdo::essai::FichierNeuf(std::string(contenu));
}

class ProfilTexte : public testing::TestWithParam<CasTexte> {};

TEST_P(ProfilTexte, LitCommeGetPrivateProfileStringA)
{
    const CasTexte &cas = GetParam();
    const std::string fichier = Fichier(cas.contenu);
    char tampon[64];
    std::memset(tampon, '#', sizeof tampon);
    const uint32_t reponse = PlateformeSysteme().LireProfilTexte(
        cas.section, cas.cle, cas.defaut, tampon, cas.taille, fichier.c_str());
    EXPECT_STREQ(tampon, cas.attendu);
    EXPECT_EQ(reponse, std::strlen(cas.attendu));
}

INSTANTIATE_TEST_SUITE_P(Profil, ProfilTexte, testing::ValuesIn(CAS_TEXTE),
                         [](const testing::TestParamInfo<CasTexte> &cas) { return cas.param.nom; });

// Reads in turn on one file, the way the loader reads: the keys of a section
// one after the other, the sections mostly in the file's order, but also
// going back, jumping ahead, and naming a section whose next one in the file
// repeats an earlier name (the first of the two is the one read).
TEST(ProfilSuite, LecturesSuccessivesDUnMemeFichier)
{
    const std::string fichier = mirdo::essai::FichierNeuf(
        "[A]\nk=a1\nj=a2\n[B]\nk=b1\n[a]\nk=faux\n[C]\nk=c1\n[D]\nk=d1\n");
    const struct {
        const char *section, *cle, *attendu;
    } lectures[] = {
        {"A", "k", "a1"}, {"A", "j", "a2"}, {"B", "k", "b1"},   // in the file's order
        {"a", "k", "a1"}, {"C", "k", "c1"}, {"D", "k", "d1"},   // a repeated name, then on
        {"B", "k", "b1"}, {"b", "K", "b1"}, {"E", "k", "def"},  // back, case, absent
        {"C", "k", "c1"}, {"A", "j", "a2"}, {"D", "k", "d1"},   // jumps
    };
    for (const auto &l : lectures) {
        SCOPED_TRACE(std::string(l.section) + "." + l.cle);
        char tampon[16];
        PlateformeSysteme().LireProfilTexte(l.section, l.cle, "def", tampon, sizeof tampon,
                                            fichier.c_str());
        EXPECT_STREQ(tampon, l.attendu);
    }
}

class ProfilEntier : public testing::TestWithParam<CasEntier> {};

TEST_P(ProfilEntier, LitCommeGetPrivateProfileIntA)
{
    const CasEntier &cas = GetParam();
    const std::string fichier = Fichier(cas.contenu);
    EXPECT_EQ(PlateformeSysteme().LireProfilEntier("S", cas.cle, cas.defaut, fichier.c_str()),
              cas.attendu);
}

INSTANTIATE_TEST_SUITE_P(Profil, ProfilEntier, testing::ValuesIn(CAS_ENTIER),
                         [](const testing::TestParamInfo<CasEntier> &cas) {
                             return cas.param.nom;
                         });

}  // namespace
