// Both drivers against readers that misbehave: an answer that comes late,
// a reader that reads a message and hangs up, a line that ends or resets in
// the middle of an answer, a reader that never stops talking, and one that
// drinks a long message slowly. None of them may give a wrong success, and
// none may hold an exchange past its time.
#include <gtest/gtest.h>

#include <string>

#include "banc.h"
#include "pilote_reel.h"

namespace mirdo::test {
namespace {

// Offsets from the driver's base.
constexpr uint16_t COUPURE = 6, DELAI = 7;

class Hostiles : public ::testing::TestWithParam<Sorte> {
protected:
    void SetUp() override { ASSERT_TRUE(pilote.Complet()); }
    uint16_t Statut(uint16_t decalage) const
    {
        return static_cast<uint16_t>(BaseStatuts(GetParam()) + decalage);
    }
    PiloteReel pilote{NomPilote(GetParam())};
};

// The first answer comes 600 ms after its request, 200 ms after the
// exchange gave up: the next exchange must get its own answer or fail,
// never the late one (on a serial line it arrives after any reopening).
TEST_P(Hostiles, UneReponseEnRetardNEstJamaisPrisePourLaSuivante)
{
    ReglagesServeur rs;
    rs.retardMs = 600;
    Banc banc(GetParam(), rs);
    ASSERT_EQ(banc.Faute(), "");
    ASSERT_EQ(pilote.Connecter(1, 1, banc.Texte("FIN=0D T=400")), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "L1\r").statut, Statut(DELAI));
    Resultat apres = pilote.Echanger(1, 1, 0, "E2\r", 64, 3000);
    EXPECT_EQ(apres.statut, 0);
    EXPECT_EQ(apres.reponse, "E2\r");
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E3\r").reponse, "E3\r");
    EXPECT_EQ(banc.serveur().Requetes(), 3u);
}

// The reader reads the second message and hangs up without answering: it
// may have acted on it, so the driver must not send it again.
TEST_P(Hostiles, UnMessageQuiAPuArriverNEstPasRenvoye)
{
    Banc banc(GetParam(), ReglagesServeur{});
    ASSERT_EQ(banc.Faute(), "");
    ASSERT_EQ(pilote.Connecter(1, 1, banc.Texte("FIN=0D T=3000")), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E1\r").reponse, "E1\r");
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "X2\r").statut, Statut(COUPURE));
    EXPECT_EQ(banc.serveur().Requetes(), 2u);
}

// Without a terminator or a length, only quiet ends an answer: the line
// ending or resetting after its first bytes is a failure, not its end. (A
// serial line ends here when socat, half a second after its connection
// ended, closes the pty: the quiet time is longer.)
TEST_P(Hostiles, FinDeLigneOuRemiseAZeroAuMilieuDUneReponse)
{
    for (const char *message : {"DABCD", "RABCD"}) {
        SCOPED_TRACE(message);
        ReglagesServeur rs;
        rs.requete = ReglagesServeur::Requete::Silence;
        Banc banc(GetParam(), rs);
        ASSERT_EQ(banc.Faute(), "");
        ASSERT_EQ(pilote.Connecter(1, 1, banc.Texte("Q=1500 T=5000")), 0);
        Resultat r = pilote.Echanger(1, 1, 0, message);
        EXPECT_EQ(r.statut, Statut(COUPURE));
        EXPECT_EQ(r.longueur, 0u);
        pilote->ProDisconnect(1, 1);
    }
}

// The reader sends bytes without end and never the terminator: the
// exchange is over at its time, long before the sender gives up.
TEST_P(Hostiles, UnLecteurQuiParleSansFinNeTientPasLEchange)
{
    Banc banc(GetParam(), ReglagesServeur{});
    ASSERT_EQ(banc.Faute(), "");
    ASSERT_EQ(pilote.Connecter(1, 1, banc.Texte("FIN=0D T=300")), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "F\r").statut, Statut(DELAI));
    EXPECT_FALSE(banc.serveur().FlotAuBout());
}

// A 30 MB message to a reader that drinks 8 MB/s: at its time the exchange
// gives up, with most of the message unsent (each wait for room does not
// get the whole time again). What the system's buffers hold is far below
// half of it.
TEST_P(Hostiles, UnLecteurQuiBoitLentementNeTientPasLEchange)
{
    ReglagesServeur rs;
    rs.drainageLent = true;
    Banc banc(GetParam(), rs);
    ASSERT_EQ(banc.Faute(), "");
    ASSERT_EQ(pilote.Connecter(1, 1, banc.Texte("FIN=0D T=300")), 0);
    const std::string message = "N" + std::string(30 * 1024 * 1024, 'a') + "\r";
    EXPECT_EQ(pilote.Echanger(1, 1, 0, message).statut, Statut(DELAI));
    EXPECT_LT(banc.serveur().OctetsRecus(), message.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(Pilotes, Hostiles, ::testing::Values(Sorte::Tcp, Sorte::Serie),
                         [](const ::testing::TestParamInfo<Sorte> &i) {
                             return i.param == Sorte::Tcp ? "Tcp" : "Serie";
                         });

}  // namespace
}  // namespace mirdo::test
