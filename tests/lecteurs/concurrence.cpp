// Both drivers with two threads at once: on two lines the exchanges overlap,
// on one line they take turns and every answer reaches its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "banc.h"
#include "pilote_reel.h"

namespace mirdo::test {
namespace {

class Concurrence : public ::testing::TestWithParam<Sorte> {};

// Each server holds its request until the other line's request has come:
// if the driver ran the two lines one after the other, the first would be
// answered "SEUL" after five seconds, and the second too.
TEST_P(Concurrence, DeuxLignesSeChevauchent)
{
    const Sorte sorte = GetParam();
    PiloteReel pilote(NomPilote(sorte));
    RendezVous rdv(2);
    ReglagesServeur rs;
    rs.rendezVous = &rdv;
    std::string textes[2];
    uint32_t pads[2], index[2];
    std::vector<std::unique_ptr<Serveur>> serveurs;
    std::unique_ptr<Banc> bancs[2];
    if (sorte == Sorte::Tcp) {
        // One channel, PADs 0 and 1: two connections on consecutive ports.
        serveurs = ServeursConsecutifs(rs, 2);
        ASSERT_EQ(serveurs.size(), 2u);
        textes[0] = "127.0.0.1:" + std::to_string(serveurs[0]->Port()) + " FIN=0D";
        ASSERT_EQ(pilote.Connecter(1, 1, textes[0]), 0);
        pads[0] = 0, pads[1] = 1, index[0] = index[1] = 1;
    } else {
        // Two channels, one device each.
        for (int i = 0; i < 2; ++i) {
            bancs[i] = std::make_unique<Banc>(sorte, rs, 5 + i);
            ASSERT_EQ(bancs[i]->Faute(), "");
            ASSERT_EQ(pilote.Connecter(1, static_cast<uint32_t>(i + 1), bancs[i]->Texte("FIN=0D")),
                      0);
            pads[i] = 0, index[i] = static_cast<uint32_t>(i + 1);
        }
    }
    Resultat resultats[2];
    std::thread fils[2];
    for (int i = 0; i < 2; ++i)
        fils[i] = std::thread([&, i] {
            resultats[i] =
                pilote.Echanger(1, index[i], pads[i], "E" + std::to_string(i) + "\r", 64, 10000);
        });
    for (std::thread &f : fils)
        f.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(resultats[i].statut, 0);
        EXPECT_EQ(resultats[i].reponse, "E" + std::to_string(i) + "\r");
    }
}

// The server looks for a second request while the first is unanswered; the
// driver must never let one in.
TEST_P(Concurrence, UneLigneChacunSonTour)
{
    const Sorte sorte = GetParam();
    PiloteReel pilote(NomPilote(sorte));
    ReglagesServeur rs;
    rs.compterChevauchements = true;
    Banc banc(sorte, rs);
    ASSERT_EQ(banc.Faute(), "");
    ASSERT_EQ(pilote.Connecter(1, 1, banc.Texte("FIN=0D")), 0);
    constexpr int TOURS = 30;
    std::atomic<int> justes{0};
    std::thread fils[2];
    for (int i = 0; i < 2; ++i)
        fils[i] = std::thread([&, i] {
            for (int t = 0; t < TOURS; ++t) {
                const std::string message =
                    "E" + std::to_string(i) + "-" + std::to_string(t) + "\r";
                Resultat r = pilote.Echanger(1, 1, 0, message, 64, 5000);
                if (r.statut == 0 && r.reponse == message)
                    ++justes;
            }
        });
    for (std::thread &f : fils)
        f.join();
    EXPECT_EQ(justes.load(), 2 * TOURS);
    EXPECT_EQ(banc.serveur().Requetes(), 2u * TOURS);
    EXPECT_EQ(banc.serveur().Chevauchements(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pilotes, Concurrence, ::testing::Values(Sorte::Tcp, Sorte::Serie),
                         [](const ::testing::TestParamInfo<Sorte> &i) {
                             return i.param == Sorte::Tcp ? "Tcp" : "Serie";
                         });

}  // namespace
}  // namespace mirdo::test
