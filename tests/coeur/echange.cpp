// Echange through the exported calls: the checks in order, the exchange
// state of the LAD, the driver's arguments and answer, and exchanges running
// in parallel with other calls.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "frame/etat.h"
#include "frame/marque.h"
#include "store/accesseurs.h"
#include "store/operations.h"
#include "mirdo.h"
#include "services_essai.h"

namespace mirdo::test {
namespace {

class EchangeEssai : public ServicesEssai {
protected:
    void SetUp() override
    {
        ServicesEssai::SetUp();
        Demarrer();
        ASSERT_EQ(Ouvrir("A", "LECT3", &a), CR_OK);  // PAD 4, LAD 7
        ASSERT_EQ(Ouvrir("B", "LECT1", &b), CR_OK);
        pilote->Reinitialiser();
    }
    uint16_t Envoyer(uint16_t session, const std::string &texte, std::string *reponse = nullptr,
                     uint32_t parametre = 0)
    {
        std::vector<char> message(texte.begin(), texte.end());
        message.push_back('\0');
        uint32_t lgMessage = static_cast<uint32_t>(texte.size());
        char zone[64] = {};
        uint32_t lgReponse = sizeof zone;
        uint16_t statut = Echange(session, parametre, message.data(), &lgMessage, zone, &lgReponse);
        if (reponse != nullptr)
            reponse->assign(zone, lgReponse <= sizeof zone ? lgReponse : 0);
        return statut;
    }
    uint16_t a = 0, b = 0;
};

TEST_F(EchangeEssai, EchangeSousExclusiviteDuLAD)
{
    uint16_t x = 0;
    ASSERT_EQ(Debut(std::to_string(a) + ":3", &x), CR_OK);
    std::string reponse;
    bool marqueLibre = false;
    pilote->InstallerRappel([&](const std::string &p) {
        if (p == "ProExchange")
            marqueLibre = !etat.occupe.Tenue() && EtatEchange("LECT3") == 2;
    });
    ASSERT_EQ(Envoyer(a, "PING", &reponse, 0x12345), CR_OK);
    EXPECT_EQ(reponse, "PING");
    EXPECT_TRUE(marqueLibre);
    EXPECT_EQ(EtatEchange("LECT3"), 0);
    // typeCanal, numIndex, numPAD, parametre (low 16 bits), length, response size
    EXPECT_EQ(Appels("ProExchange"), std::vector<std::string>{"1,1,4,9029,4,64"});
}

// The caller's areas are probed before the busy mark is taken, in every call
// that probes them; the answers keep their place in the order of checks.
TEST_F(EchangeEssai, ZonesSondeesHorsDeLaMarque)
{
    uint16_t x = 0;
    ASSERT_EQ(Debut(std::to_string(a) + ":3", &x), CR_OK);
    const uint32_t avant = inst.plateforme().SondesEcriture();
    ASSERT_EQ(Envoyer(a, "PING"), CR_OK);
    char contexte[8] = "CTX";
    uint16_t taille = sizeof contexte;
    EXPECT_EQ(EcritContexte(1, a, contexte, &taille), CR_OK);
    EXPECT_EQ(LitContexte(1, a, contexte, &taille), CR_OK);
    uint8_t zone[2000];
    uint16_t rang = 1, lg = sizeof zone;
    EXPECT_EQ(usDump(2, a, &rang, &lg, zone), CR_OK);
    EXPECT_EQ(inst.plateforme().SondesEcriture() - avant, 4u);
    EXPECT_EQ(inst.plateforme().SondesSousMarque(), 0u);
    // A refused area still comes after the null pointers and before the session.
    uint32_t lgMessage = 4, lgReponse = 16;
    EXPECT_EQ(Echange(999, 0, nullptr, &lgMessage, zone, &lgReponse), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(Echange(999, 0, const_cast<char *>("LITT"), &lgMessage, zone, &lgReponse),
              CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(Echange(999, 0, zone, &lgMessage, zone, &lgReponse), CR_SESSION_INCONNUE);
}

TEST_F(EchangeEssai, ReponseDuPiloteRenvoyeeTelleQuelle)
{
    uint16_t x = 0;
    ASSERT_EQ(Debut(std::to_string(a) + ":1", &x), CR_OK);  // the whole channel covers LECT3
    pilote->FixerStatut("ProExchange", 1, 5);
    EXPECT_EQ(Envoyer(a, "X"), 5);
    EXPECT_EQ(EtatEchange("LECT3"), 1);
    EXPECT_EQ(Envoyer(a, "X"), CR_OK);
    EXPECT_EQ(EtatEchange("LECT3"), 0);
}

TEST_F(EchangeEssai, ControlesDansLOrdre)
{
    char zone[8] = {};
    uint32_t lg = 4, lgReponse = sizeof zone;
    static const char lectureSeule[8] = "const";
    EXPECT_EQ(Echange(99, 0, zone, &lg, zone, nullptr), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(Echange(a, 0, zone, nullptr, zone, &lgReponse), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(Echange(a, 0, nullptr, &lg, zone, &lgReponse), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(Echange(a, 0, zone, &lg, nullptr, &lgReponse), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(Echange(a, 0, const_cast<char *>(lectureSeule), &lg, zone, &lgReponse),
              CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(Echange(a, 0, zone, &lg, const_cast<char *>(lectureSeule), &lgReponse),
              CR_PARAMETRE_INVALIDE);
    uint32_t zero = 0;
    EXPECT_EQ(Echange(99, 0, const_cast<char *>(lectureSeule), &zero, zone, &lgReponse),
              CR_SESSION_INCONNUE);
    EXPECT_EQ(Echange(99, 0, zone, &lg, const_cast<char *>(lectureSeule), &zero),
              CR_SESSION_INCONNUE);
    EXPECT_EQ(Echange(a, 0, zone, &lg, zone, &lgReponse), CR_EXCLUSIVITE_INVALIDE);
    EXPECT_EQ(pilote->NombreAppels(), 0u);
    EXPECT_EQ(EtatEchange("LECT3"), 0);
}

TEST_F(EchangeEssai, ExclusiviteAilleursQueSurSonLecteur)
{
    uint16_t autre = 0, x = 0;
    ASSERT_EQ(Ouvrir("A", "AUTRE", &autre), CR_OK);
    ASSERT_EQ(Debut(std::to_string(autre) + ":1", &x), CR_OK);  // A holds channel 2
    pilote->Reinitialiser();
    EXPECT_EQ(Envoyer(a, "X"), CR_EXCLUSIVITE_INVALIDE);  // session a takes no part
    EXPECT_EQ(Envoyer(autre, "X"), CR_OK);
    // A session carrying a number that its reader's items do not: the list
    // marks them together, so the store is set by hand here.
    ASSERT_EQ(FinExclusivite(x), CR_OK);
    ASSERT_EQ(Debut(std::to_string(a) + ":3", &x), CR_OK);
    AttendreLibre();
    ASSERT_EQ(ChercherLecteur("LECT3"), CR_OK);
    EcrireNumExclusiviteLAD(0);
    SortirAPI();
    EXPECT_EQ(Envoyer(a, "X"), CR_CONFLIT_EXCLUSIVITE);
    EXPECT_EQ(Appels("ProExchange").size(), 1u);
}

TEST_F(EchangeEssai, MemoireEpuisee)
{
    uint16_t x = 0;
    ASSERT_EQ(Debut(std::to_string(a) + ":3", &x), CR_OK);
    inst.plateforme().EchouerAllocation(1);
    EXPECT_EQ(Envoyer(a, "X"), CR_RESSOURCES);
    EXPECT_EQ(EtatEchange("LECT3"), 0);
    EXPECT_TRUE(Appels("ProExchange").empty());
}

// Exchanges on several readers, two of them on the same reader, held inside
// the driver together, while other calls run; the outcome of each is still
// recorded in its LAD.
TEST_F(EchangeEssai, EchangesEnParalleleAvecDAutresAppels)
{
    uint16_t c = 0, x = 0, y = 0;
    ASSERT_EQ(Ouvrir("C", "AUTRE", &c), CR_OK);
    ASSERT_EQ(Debut(std::to_string(a) + ":3", &x), CR_OK);
    ASSERT_EQ(Debut(std::to_string(b) + ":3," + std::to_string(c) + ":3", &y), CR_OK);
    pilote->FermerPorte();
    std::vector<std::thread> fils;
    std::atomic<int> reussis{0};
    const uint16_t sessions[] = {a, a, b, c};
    for (uint16_t s : sessions)
        fils.emplace_back([&, s] {
            if (Envoyer(s, "PARALLELE") == CR_OK)
                ++reussis;
        });
    ASSERT_TRUE(pilote->AttendreEchanges(4));
    EXPECT_EQ(EtatEchange("LECT3"), 2);
    uint16_t d = 0;
    EXPECT_EQ(Ouvrir("D", "LECT2", &d), CR_OK);
    EXPECT_EQ(Fermer(d), CR_OK);
    EXPECT_EQ(FinExclusivite(y), CR_OK);  // ends under the running exchanges
    uint16_t rang = 1, taille = 100;
    uint8_t enr[100];
    EXPECT_EQ(usDump(2, a, &rang, &taille, enr), CR_OK);
    pilote->OuvrirPorte();
    for (std::thread &f : fils)
        f.join();
    EXPECT_EQ(reussis.load(), 4);
    EXPECT_EQ(EtatEchange("LECT3"), 0);
    EXPECT_EQ(EtatEchange("LECT1"), 0);
    EXPECT_EQ(EtatEchange("AUTRE"), 0);
}

TEST_F(EchangeEssai, SessionFermeePendantLEchange)
{
    uint16_t x = 0;
    ASSERT_EQ(Debut(std::to_string(a) + ":3", &x), CR_OK);
    pilote->FermerPorte();
    pilote->FixerStatut("ProExchange", 1, 9);
    std::thread echange([&] { EXPECT_EQ(Envoyer(a, "X"), 9); });
    ASSERT_TRUE(pilote->AttendreEchanges(1));
    ASSERT_EQ(FinExclusivite(x), CR_OK);
    ASSERT_EQ(Fermer(a), CR_OK);
    pilote->OuvrirPorte();
    echange.join();
    EXPECT_EQ(EtatEchange("LECT3"), 1);
}

}  // namespace
}  // namespace mirdo::test

namespace mirdo::test {
namespace {

// Many threads, each exchanging on its own reader under its own exclusivity,
// all released together: when the first has done its share, every other one
// has had a part of its own; and every one completes. Waiters are woken and
// handed the mark, so none is starved by threads that keep taking it. The
// bound leaves room for a machine busy with other work (a thread the system
// does not run cannot take its turns); a mark that waiters only poll leaves
// the others with a handful of calls, far below it.
class EchangeEquite : public ServicesEssai {};

TEST_F(EchangeEquite, ChaqueFilFaitSaPart)
{
    constexpr int FILS = 8;
    constexpr int PART = 20000;
    std::vector<std::string> lecteurs;
    for (int i = 1; i <= FILS; ++i)
        lecteurs.push_back("R" + std::to_string(i));
    Demarrer(ConfigSimple(lecteurs));
    std::vector<uint16_t> sessions(FILS);
    for (int i = 0; i < FILS; ++i) {
        const std::string appli = "APPLI" + std::to_string(i);
        ASSERT_EQ(Ouvrir(appli.c_str(), lecteurs[i].c_str(), &sessions[i]), CR_OK);
        ASSERT_EQ(Debut(std::to_string(sessions[i]) + ":3"), CR_OK);
    }
    std::atomic<int> prets{0}, echecs{0};
    std::atomic<bool> depart{false}, premierFini{false};
    std::vector<std::atomic<int>> faits(FILS);
    std::vector<int> auPremierFini(FILS, -1);
    std::vector<std::thread> fils;
    for (int i = 0; i < FILS; ++i)
        fils.emplace_back([&, i] {
            ++prets;
            while (!depart.load())
                std::this_thread::yield();
            char message[8] = "EQUITE", reponse[16];
            for (int n = 0; n < PART; ++n) {
                uint32_t lgMessage = 6, lgReponse = sizeof reponse;
                if (Echange(sessions[i], 0, message, &lgMessage, reponse, &lgReponse) != CR_OK)
                    ++echecs;
                faits[i].fetch_add(1);
            }
            if (!premierFini.exchange(true))
                for (int j = 0; j < FILS; ++j)
                    auPremierFini[j] = faits[j].load();
        });
    while (prets.load() < FILS)
        std::this_thread::yield();
    depart = true;
    for (std::thread &f : fils)
        f.join();
    EXPECT_EQ(echecs.load(), 0);
    for (int i = 0; i < FILS; ++i) {
        EXPECT_EQ(faits[i].load(), PART) << "thread " << i;
        EXPECT_GE(auPremierFini[i], PART / 200) << "thread " << i << " when the first was done";
    }
}

}  // namespace
}  // namespace mirdo::test
