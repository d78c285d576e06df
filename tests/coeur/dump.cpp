// usDump through the exported call.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/etat.h"
#include "mirdo.h"
#include "services_essai.h"

namespace mirdo::test {
namespace {

class Dump : public ServicesEssai {
protected:
    void SetUp() override
    {
        ServicesEssai::SetUp();
        Demarrer(ConfigSimple({"LECT1", "LECT2"}));
        ASSERT_EQ(Ouvrir("APPLI", "LECT1", &s1), CR_OK);
        ASSERT_EQ(Ouvrir("APPLI", "LECT2", &s2), CR_OK);
    }
    uint16_t s1 = 0, s2 = 0;
};

TEST_F(Dump, ParcoursDesDeuxArbres)
{
    struct Attendu {
        uint32_t arbre;
        std::vector<uint16_t> tailles;
    } arbres[] = {{1, {60, 64, 64}}, {2, {90, 44, 50, 11, 50, 11}}};
    for (const Attendu &a : arbres) {
        uint16_t rang = 1;
        std::vector<uint16_t> tailles;
        uint8_t tampon[100];
        while (rang != 0) {
            uint16_t taille = sizeof tampon;
            ASSERT_EQ(usDump(a.arbre, s1, &rang, &taille, tampon), CR_OK);
            tailles.push_back(taille);
            ASSERT_LT(tailles.size(), 10u);
        }
        EXPECT_EQ(tailles, a.tailles) << a.arbre;
    }
    // The most recent session comes first: its number, low byte first, then
    // the reader name.
    uint16_t rang = 2, taille = 64;
    uint8_t session[64];
    ASSERT_EQ(usDump(1, s1, &rang, &taille, session), CR_OK);
    EXPECT_EQ(session[0], s2 & 0xFF);
    EXPECT_EQ(session[1], s2 >> 8);
    EXPECT_STREQ(reinterpret_cast<char *>(session + 2), "LECT2");
    EXPECT_EQ(rang, 3);
}

TEST_F(Dump, FinsEtErreurs)
{
    uint8_t tampon[100];
    uint16_t rang = 4, taille = sizeof tampon;
    EXPECT_EQ(usDump(1, s1, &rang, &taille, tampon), CR_AUCUNE_DONNEE);
    EXPECT_EQ(taille, 0);
    EXPECT_EQ(rang, 4);
    rang = 0;
    taille = 100;
    EXPECT_EQ(usDump(1, s1, &rang, &taille, tampon), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(taille, 100);
    rang = 1;
    EXPECT_EQ(usDump(3, s1, &rang, &taille, tampon), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(usDump(3, 99, &rang, &taille, tampon), CR_SESSION_INCONNUE);
    EXPECT_EQ(usDump(1, s1, nullptr, &taille, tampon), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(usDump(1, s1, &rang, nullptr, tampon), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(usDump(1, s1, &rang, &taille, nullptr), CR_PARAMETRE_INVALIDE);
    static const uint8_t lectureSeule[100] = {1};
    EXPECT_EQ(usDump(1, s1, &rang, &taille, const_cast<uint8_t *>(lectureSeule)), CR_TAILLE);
    EXPECT_EQ(rang, 1);
    EXPECT_EQ(taille, 100);
}

TEST_F(Dump, TailleDuPrecedentTropPetitePourLeSuivant)
{
    uint8_t tampon[100];
    uint16_t rang = 4, taille = sizeof tampon;  // the name of LECT2's LAD
    ASSERT_EQ(usDump(2, s1, &rang, &taille, tampon), CR_OK);
    EXPECT_EQ(taille, 11);
    std::memset(tampon, 0xEE, sizeof tampon);
    EXPECT_EQ(usDump(2, s1, &rang, &taille, tampon), CR_TAILLE);  // a LAD follows
    EXPECT_EQ(taille, 50);
    EXPECT_EQ(rang, 6);  // moved on all the same
    EXPECT_EQ(tampon[0], 0xEE);
}

TEST_F(Dump, ZoneDeTravailAvantLaGarde)
{
    inst.plateforme().EchouerAllocation(1);
    uint16_t rang = 1, taille = 0;
    EXPECT_EQ(usDump(0, 0, &rang, &taille, nullptr), CR_RESSOURCES);
    EXPECT_FALSE(etat.occupe.Tenue());
}

}  // namespace
}  // namespace mirdo::test
