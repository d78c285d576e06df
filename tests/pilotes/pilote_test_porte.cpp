// The gate of the recording test driver, and its journal under threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "pilote_test_controle.h"

namespace {

using mirdo::test::AppelPilote;
using mirdo::test::EntreesPilote;
using mirdo::test::PiloteTestControle;

// Threads joined at the end of the test even when an assertion returns
// early, with every gate opened first so that none stays held.
class Fils {
public:
    explicit Fils(PiloteTestControle &controle) : controle_(controle) {}
    ~Fils()
    {
        controle_.Reinitialiser();
        Joindre();
    }
    template <typename F>
    void Lancer(F corps)
    {
        fils_.emplace_back(corps);
    }
    void Joindre()
    {
        for (std::thread &f : fils_) {
            if (f.joinable())
                f.join();
        }
    }

private:
    PiloteTestControle &controle_;
    std::vector<std::thread> fils_;
};

class PiloteTestPorte : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(controle.Pret() && pilote.Completes()); }

    // One exchange of a one-byte message; answers the status, the echo in *recu.
    uint16_t Echanger(uint8_t envoye, uint8_t *recu)
    {
        uint32_t lgReponse = 1;
        return pilote.ProExchange(1, 1, 1, 0, &envoye, 1, recu, &lgReponse);
    }

    PiloteTestControle controle;
    EntreesPilote pilote{controle.Fichier()};
};

TEST_F(PiloteTestPorte, FermeeElleRetientLesEchangesJusquALOuverture)
{
    const int N = 3;
    controle.FermerPorte();
    std::atomic<int> termines{0};
    std::vector<uint8_t> recus(N, 0);
    Fils fils(controle);
    for (int i = 0; i < N; ++i) {
        fils.Lancer([&, i] {
            Echanger(static_cast<uint8_t>('A' + i), &recus[i]);
            ++termines;
        });
    }
    ASSERT_TRUE(controle.AttendreEchanges(N));
    EXPECT_EQ(controle.EchangesEnCours(), static_cast<uint32_t>(N));
    EXPECT_EQ(termines.load(), 0);
    controle.OuvrirPorte();
    fils.Joindre();
    EXPECT_EQ(termines.load(), N);
    EXPECT_EQ(controle.EchangesEnCours(), 0u);
    EXPECT_EQ(recus, (std::vector<uint8_t>{'A', 'B', 'C'}));
}

// Each entry point has its own gate: ProConnect held, ProExchange goes on.
TEST_F(PiloteTestPorte, ChaquePointDEntreeASaPorte)
{
    EXPECT_FALSE(controle.FermerPorte("ProInconnu"));
    ASSERT_TRUE(controle.FermerPorte("ProConnect"));
    std::atomic<bool> connecte{false};
    Fils fils(controle);
    fils.Lancer([&] {
        char caracteristiques[MIRDO_TAILLE_CARACTERISTIQUES] = {};
        pilote.ProConnect(1, 1, caracteristiques);
        connecte = true;
    });
    ASSERT_TRUE(controle.AttendreAppels("ProConnect", 1));
    uint8_t recu = 0;
    EXPECT_EQ(Echanger('E', &recu), 0);
    EXPECT_EQ(recu, 'E');
    EXPECT_EQ(controle.AppelsEnCours("ProConnect"), 1u);
    EXPECT_FALSE(connecte.load());
    ASSERT_TRUE(controle.OuvrirPorte("ProConnect"));
    fils.Joindre();
    EXPECT_TRUE(connecte.load());
    EXPECT_EQ(controle.AppelsEnCours("ProConnect"), 0u);
}

TEST_F(PiloteTestPorte, LAttenteEchoueQuandLesEchangesNeViennentPas)
{
    controle.FermerPorte();
    EXPECT_FALSE(controle.AttendreEchanges(1, 20));
}

TEST_F(PiloteTestPorte, ReinitialiserOuvreLaPorte)
{
    controle.FermerPorte();
    uint8_t recu = 0;
    uint16_t statut = 0xFFFF;
    Fils fils(controle);
    fils.Lancer([&] { statut = Echanger('R', &recu); });
    ASSERT_TRUE(controle.AttendreEchanges(1));
    controle.Reinitialiser();
    fils.Joindre();
    EXPECT_EQ(statut, 0);
    EXPECT_EQ(recu, 'R');
}

TEST_F(PiloteTestPorte, LeJournalGardeLOrdreDeChaqueFil)
{
    const uint32_t FILS = 4, PAR_FIL = 200;
    Fils fils(controle);
    for (uint32_t f = 0; f < FILS; ++f) {
        fils.Lancer([this, f] {
            for (uint32_t i = 0; i < PAR_FIL; ++i) {
                uint8_t message[2] = {static_cast<uint8_t>(f), static_cast<uint8_t>(i)};
                uint8_t reponse[2];
                uint32_t lgReponse = 2;
                pilote.ProExchange(1, 1, f, i, message, 2, reponse, &lgReponse);
            }
        });
    }
    fils.Joindre();
    std::vector<AppelPilote> journal = controle.Journal();
    ASSERT_EQ(journal.size(), FILS * PAR_FIL);
    std::vector<uint32_t> suivant(FILS, 0);
    for (const AppelPilote &appel : journal) {
        ASSERT_EQ(appel.donnees.size(), 2u);
        uint32_t f = appel.donnees[0];
        ASSERT_LT(f, FILS);
        EXPECT_EQ(appel.arguments.at(2), f);
        EXPECT_EQ(appel.arguments.at(3), suivant[f]);
        EXPECT_EQ(appel.donnees[1], static_cast<uint8_t>(suivant[f]));
        ++suivant[f];
    }
    EXPECT_EQ(suivant, std::vector<uint32_t>(FILS, PAR_FIL));
}

}  // namespace
