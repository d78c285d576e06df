// The caller's texts are read no further than their limit plus one: a name
// or a list without a terminator at the very end of the caller's readable
// memory is refused as too long, never read past.
#include <gtest/gtest.h>

#include <string>

#include "mirdo.h"
#include "page_gardee.h"
#include "services/services.h"
#include "services_essai.h"

namespace mirdo::test {
namespace {

using TextesBornes = ServicesEssai;

TEST_F(TextesBornes, NomsSansTerminateurEnFinDePage)
{
    Demarrer();
    PageGardee page;
    ASSERT_TRUE(page.Prete());
    uint16_t num = 0;
    uint8_t lad = 0;
    // (application, reader): the text placed at the page's end unterminated,
    // the limit's length plus one (17 and 9 bytes) or more.
    struct Cas {
        bool application;
        size_t longueur;
    } cas[] = {{true, 17}, {true, 40}, {false, 9}, {false, 40}};
    for (const Cas &c : cas) {
        char *texte = page.TexteEnFin(std::string(c.longueur, 'N'));
        ASSERT_NE(texte, nullptr);
        const uint16_t statut = c.application ? OuvrirSession(texte, "LECT1", &num, &lad)
                                              : OuvrirSession("APPLI", texte, &num, &lad);
        // Reaching a status at all is the test: past the page is a fault.
        EXPECT_EQ(statut, CR_TAILLE) << c.longueur;
    }
    // With the other name empty, an unterminated name is not read past its
    // first character.
    char *court = page.TexteEnFin("NOM");
    ASSERT_NE(court, nullptr);
    EXPECT_EQ(OuvrirSession(court, "", &num, &lad), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(OuvrirSession("", court, &num, &lad), CR_PARAMETRE_INVALIDE);
    // The same names terminated are measured as before.
    EXPECT_EQ(OuvrirSession(std::string(17, 'N').c_str(), "LECT1", &num, &lad), CR_TAILLE);
    EXPECT_EQ(OuvrirSession("APPLI", std::string(9, 'N').c_str(), &num, &lad), CR_TAILLE);
    EXPECT_EQ(Ouvrir(std::string(16, 'N').c_str(), "LECT1"), CR_OK);
}

TEST_F(TextesBornes, ListeSansTerminateurEnFinDePage)
{
    Demarrer();
    uint16_t num = 0;
    ASSERT_EQ(Ouvrir("APPLI", "LECT1", &num), CR_OK);
    PageGardee page(LONGUEUR_LISTE_MAX + 1);
    ASSERT_TRUE(page.Prete());
    char appli[17], lecteur[9];
    uint16_t x = 0;
    // Unterminated lists of the longest length accepted plus one, at the
    // end of the readable memory: an entry, then commas or entries.
    const std::string entree = std::to_string(num) + ":3";
    for (char remplissage : {',', '3'}) {
        const std::string texte =
            entree + "," + std::string(LONGUEUR_LISTE_MAX - entree.size(), remplissage);
        char *liste = page.TexteEnFin(texte);
        ASSERT_NE(liste, nullptr);
        EXPECT_EQ(DebutExclusivite(liste, appli, lecteur, &x), CR_PARAMETRE_INVALIDE);
    }
    // The longest text accepted, and one character more.
    std::string longue = entree + std::string(LONGUEUR_LISTE_MAX - entree.size(), ',');
    ASSERT_EQ(longue.size(), LONGUEUR_LISTE_MAX);
    EXPECT_EQ(DebutExclusivite((longue + ",").c_str(), appli, lecteur, &x), CR_PARAMETRE_INVALIDE);
    ASSERT_EQ(DebutExclusivite(longue.c_str(), appli, lecteur, &x), CR_OK);
    EXPECT_EQ(FinExclusivite(x), CR_OK);
}

// A list is parsed as it is read and refused at the first byte that decides:
// unterminated at the very end of the readable memory, each of these ends on
// that byte, and the next one is never read.
TEST_F(TextesBornes, ListeRefuseeAuPremierOctetQuiDecide)
{
    Demarrer();
    uint16_t num = 0;
    ASSERT_EQ(Ouvrir("APPLI", "LECT1", &num), CR_OK);
    const std::string s = std::to_string(num);
    std::string pleine;  // 255 entries, the most a list holds
    for (int i = 1; i <= 255; ++i)
        pleine += std::to_string(i) + ":1,";
    const struct {
        std::string texte;
        uint16_t statut;
    } cas[] = {
        {std::string(100, '1'), CR_PARAMETRE_INVALIDE},  // a session part of 100 characters
        {s + ":3," + std::string(100, '7'), CR_PARAMETRE_INVALIDE},
        {"0:", CR_SESSION_INCONNUE},                   // a part written as 0, whole
        {":", CR_PARAMETRE_INVALIDE},                  // an empty part
        {"x", CR_PARAMETRE_INVALIDE},                  // no digit: 0, not written as 0
        {s + ":3," + s + "x", CR_PARAMETRE_INVALIDE},  // a repeated session
        {s + ":3," + s + ":", CR_PARAMETRE_INVALIDE},
        {s + ":4;", CR_PARAMETRE_INVALIDE},  // a type that is not 1 to 3
        {s + ": x", CR_PARAMETRE_INVALIDE},
        {pleine + "9", CR_PARAMETRE_INVALIDE},  // a 256th entry
    };
    PageGardee page(pleine.size() + 1);
    ASSERT_TRUE(page.Prete());
    char appli[17], lecteur[9];
    uint16_t x = 0;
    for (const auto &c : cas) {
        char *liste = page.TexteEnFin(c.texte);
        ASSERT_NE(liste, nullptr);
        // Reaching a status at all is the test: past the page is a fault.
        EXPECT_EQ(DebutExclusivite(liste, appli, lecteur, &x), c.statut) << c.texte.substr(0, 24);
    }
    // Terminated, a 256th entry written as 0 still answers 0x1000 first.
    EXPECT_EQ(DebutExclusivite((pleine + "0").c_str(), appli, lecteur, &x), CR_SESSION_INCONNUE);
    EXPECT_EQ(DebutExclusivite((pleine + "05").c_str(), appli, lecteur, &x), CR_PARAMETRE_INVALIDE);
}

}  // namespace
}  // namespace mirdo::test
