// usDump through the exported call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/etat.h"
#include "mirdo.h"
#include "services_essai.h"
#include "store/annexes.h"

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

// The walk by rank resumes from the positions of the walks in progress: what
// a dump call costs is counted in nodes visited, on a channel tree of 752
// nodes and a sessions tree of 120.
class DumpRangs : public ServicesEssai {
protected:
    static constexpr int LECTEURS = 250;
    static constexpr int SESSIONS = 60;
    // One call's worth: the node at the rank and the next one, a few steps.
    static constexpr uint32_t VISITES_PAR_APPEL = 4;

    void SetUp() override
    {
        ServicesEssai::SetUp();
        std::vector<std::string> lecteurs;
        for (int l = 1; l <= LECTEURS; ++l)
            lecteurs.push_back("L" + std::to_string(l) + "|A" + std::to_string(l));
        Demarrer(ConfigSimple(lecteurs));
        for (int k = 1; k <= SESSIONS; ++k)
            ASSERT_EQ(Ouvrir(("APPLI" + std::to_string(k)).c_str(),
                             ("L" + std::to_string(k)).c_str(), &session),
                      CR_OK);
    }

    // A dump in progress: its tree, the rank it will ask next (0: done) and
    // the nodes each of its calls visited.
    struct Marche {
        explicit Marche(uint32_t a) : arbre(a) {}
        uint32_t arbre;
        uint16_t rang = 1;
        std::vector<uint32_t> couts;
    };

    // One call of `m`'s dump; false once it is done.
    bool Appel(Marche &m)
    {
        if (m.rang == 0)
            return false;
        uint8_t zone[100];
        uint16_t taille = sizeof zone;
        const uint32_t avant = annexes.visites;
        EXPECT_EQ(usDump(m.arbre, session, &m.rang, &taille, zone), CR_OK);
        m.couts.push_back(annexes.visites - avant);
        return true;
    }

    static uint32_t PlusCher(const Marche &m, size_t depuis = 0)
    {
        return m.couts.size() <= depuis
                   ? 0
                   : *std::max_element(m.couts.begin() + static_cast<long>(depuis), m.couts.end());
    }

    uint16_t session = 0;
};

TEST_F(DumpRangs, UneSecondeMarcheCouteCommeLaPremiere)
{
    for (uint32_t arbre : {2u, 1u})
        for (int fois = 1; fois <= 3; ++fois) {
            Marche m(arbre);
            while (Appel(m)) {
            }
            EXPECT_EQ(m.couts.size(), arbre == 2 ? 3u * LECTEURS + 2 : 2u * SESSIONS);
            // The first call of a walk finds its ranks from the tree's start.
            EXPECT_LE(PlusCher(m, 1), VISITES_PAR_APPEL) << "tree " << arbre << ", walk " << fois;
        }
}

TEST_F(DumpRangs, DesMarchesEntrelaceesSurLesDeuxArbres)
{
    Marche a(2), b(2), c(1);
    for (int i = 0; i < 150; ++i)
        Appel(a);
    bool encore = true;
    while (encore) {
        encore = Appel(a);
        encore = Appel(b) || encore;
        encore = Appel(c) || encore;
    }
    EXPECT_LE(PlusCher(a, 1), VISITES_PAR_APPEL);
    EXPECT_LE(PlusCher(b, 1), VISITES_PAR_APPEL);
    EXPECT_LE(PlusCher(c, 1), VISITES_PAR_APPEL);
}

// A session opened half-way changes the sessions tree: the next call of
// that dump walks from the start once, and the calls after it resume again.
TEST_F(DumpRangs, UneMarcheApresUnChangement)
{
    Marche m(1);
    for (int i = 0; i < SESSIONS; ++i)
        Appel(m);
    uint16_t autre = 0;
    ASSERT_EQ(Ouvrir("TARDIVE", "L249", &autre), CR_OK);
    const size_t apres = m.couts.size();
    while (Appel(m)) {
    }
    EXPECT_GT(m.couts[apres], VISITES_PAR_APPEL);
    EXPECT_LE(PlusCher(m, apres + 1), VISITES_PAR_APPEL);
}

}  // namespace
}  // namespace mirdo::test
