// pilote_tcp: its characteristics, its PADs on consecutive ports, and its
// lines failing and coming back against real servers on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "../../pilotes/tcp/pilote_tcp.h"
#include "pilote_reel.h"
#include "reseau.h"
#include "serveur.h"

namespace mirdo::test {
namespace {

class PiloteTcp : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pilote.Complet()); }
    static std::string Texte(uint16_t port, const std::string &options = "FIN=0D")
    {
        return "127.0.0.1:" + std::to_string(port) + (options.empty() ? "" : " " + options);
    }
    PiloteReel pilote{"pilote_tcp"};
};

TEST_F(PiloteTcp, Caracteristiques)
{
    struct Cas {
        const char *texte;
        bool acceptee;
    };
    const Cas cas[] = {
        {"127.0.0.1:4000", true},
        {"localhost:4000 FIN=0D T=500", true},
        {"[::1]:4000 LG=2", true},
        {"h:1 fin=0d q=5 t=60000", true},
        {"  h:65535   LG=1  ", true},
        {"", false},
        {"127.0.0.1", false},
        {":4000", false},
        {"h:0", false},
        {"h:65536", false},
        {"h:40x0", false},
        {"h:4000 FIN=0D LG=1", false},
        {"h:4000 LG=3", false},
        {"h:4000 FIN=D", false},
        {"h:4000 FIN=0G", false},
        {"h:4000 T=0", false},
        {"h:4000 T=60001", false},
        {"h:4000 Q=", false},
        {"h:4000 ADR", false},
        {"h:4000 FOO=1", false},
        {"h:4000\tT=5", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(pilote.Connecter(1, 1, c.texte), c.acceptee ? 0 : TCP_CARACTERISTIQUES);
    }
    // 30 bytes and no terminator: the byte after them is not read.
    EXPECT_EQ(pilote->ProConnect(1, 1, "127.0.0.1:4000  FIN=0D T=600000"), 0);
}

TEST_F(PiloteTcp, IdentificationEtCanalNonConnecte)
{
    uint8_t zone[MIRDO_TAILLE_IDENTIFICATION] = {};
    ASSERT_EQ(pilote->ProIdentify(zone), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(zone) + MIRDO_POSITION_VERSION, 4), TCP_VERSION);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, TCP_NON_CONNECTE);
    Serveur serveur{ReglagesServeur{}};
    ASSERT_EQ(pilote.Connecter(1, 1, Texte(serveur.Port())), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, 0);
    // Only the low bytes name the channel.
    EXPECT_EQ(pilote.Echanger(0x301, 0x201, 0, "E\r").statut, 0);
    EXPECT_EQ(pilote.Echanger(2, 1, 0, "E\r").statut, TCP_NON_CONNECTE);
    ASSERT_EQ(pilote->ProDisconnect(1, 1), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, TCP_NON_CONNECTE);
    ASSERT_EQ(pilote.Connecter(1, 1, Texte(serveur.Port())), 0);
    ASSERT_EQ(pilote->ProTermin(), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, TCP_NON_CONNECTE);
}

TEST_F(PiloteTcp, ChaquePadSurSonPort)
{
    auto serveurs = ServeursConsecutifs(ReglagesServeur{}, 3);
    ASSERT_EQ(serveurs.size(), 3u);
    ASSERT_EQ(pilote.Connecter(1, 1, Texte(serveurs[0]->Port())), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 2, "Ea\r").reponse, "Ea\r");
    EXPECT_EQ(pilote.Echanger(1, 1, 0x100, "Eb\r").reponse, "Eb\r");
    EXPECT_EQ(pilote.Echanger(1, 1, 2, "Ec\r").reponse, "Ec\r");
    EXPECT_EQ(serveurs[0]->Requetes(), 1u);
    EXPECT_EQ(serveurs[1]->Requetes(), 0u);
    EXPECT_EQ(serveurs[2]->Requetes(), 2u);
    // Kept open between exchanges.
    EXPECT_EQ(serveurs[2]->Connexions(), 1u);
}

// Once the server's closing has arrived, the next exchange sees it before
// writing anything and connects again.
TEST_F(PiloteTcp, ServeurQuiFermeApresChaqueReponse)
{
    ReglagesServeur rs;
    rs.fermerApresReponse = true;
    Serveur serveur(rs);
    ASSERT_EQ(pilote.Connecter(1, 1, Texte(serveur.Port())), 0);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pilote.Echanger(1, 1, 0, "E" + std::to_string(i) + "\r").statut, 0) << i;
        ASSERT_TRUE(serveur.AttendreFermetures(i + 1));
    }
    EXPECT_EQ(serveur.Connexions(), 4u);
    EXPECT_EQ(serveur.Requetes(), 4u);
    // Without a terminator or a length the closing is no end of an answer:
    // it may have cut the answer short.
    rs.requete = ReglagesServeur::Requete::Silence;
    Serveur silencieux(rs);
    ASSERT_EQ(pilote.Connecter(1, 2, Texte(silencieux.Port(), "Q=1000")), 0);
    EXPECT_EQ(pilote.Echanger(1, 2, 0, "Exyz").statut, TCP_COUPURE);
}

TEST_F(PiloteTcp, ServeurQuiRedemarre)
{
    auto serveur = std::make_unique<Serveur>(ReglagesServeur{});
    const uint16_t port = serveur->Port();
    ASSERT_EQ(pilote.Connecter(1, 1, Texte(port)), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E1\r").statut, 0);
    serveur.reset();
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E2\r").statut, TCP_OUVERTURE);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E3\r").statut, TCP_OUVERTURE);
    serveur = std::make_unique<Serveur>(ReglagesServeur{}, port);
    ASSERT_TRUE(serveur->Ecoute());
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E4\r").reponse, "E4\r");
}

TEST_F(PiloteTcp, CoupureEtSilence)
{
    Serveur serveur{ReglagesServeur{}};
    ASSERT_EQ(pilote.Connecter(1, 1, Texte(serveur.Port(), "FIN=0D T=200")), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "X\r").statut, TCP_COUPURE);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, 0);
    // T= is the default; a non-zero parametre replaces it for one exchange.
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "N\r").statut, TCP_DELAI);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "N\r", 64, 50).statut, TCP_DELAI);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, 0);
    // Each failure closed the line; the next exchange opened it again.
    EXPECT_EQ(serveur.Connexions(), 4u);
}

TEST_F(PiloteTcp, MessageTropLongPourSaLongueur)
{
    ReglagesServeur rs;
    rs.requete = ReglagesServeur::Requete::Longueur;
    Serveur serveur(rs);
    ASSERT_EQ(pilote.Connecter(1, 1, Texte(serveur.Port(), "LG=1")), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E" + std::string(255, 'a')).statut, TCP_MESSAGE_TROP_LONG);
    EXPECT_EQ(serveur.Connexions(), 0u);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E" + std::string(254, 'a'), 300).statut, 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "").statut, 0);
}

// ProDisconnect comes while an exchange of the channel waits for its answer:
// it must not wait for that exchange (the reader answers only once
// ProDisconnect is back), and the line is closed when the exchange ends.
TEST_F(PiloteTcp, DeconnexionPendantUnEchange)
{
    RendezVous rdv(2);
    ReglagesServeur rs;
    rs.rendezVous = &rdv;
    Serveur serveur(rs);
    ASSERT_EQ(pilote.Connecter(1, 1, Texte(serveur.Port())), 0);
    Resultat pendant{};
    std::thread fil([&] { pendant = pilote.Echanger(1, 1, 0, "Eattente\r", 64, 10000); });
    ASSERT_TRUE(rdv.Attendre(1));
    EXPECT_EQ(pilote->ProDisconnect(1, 1), 0);
    rdv.Arriver();
    fil.join();
    EXPECT_EQ(pendant.statut, 0);
    EXPECT_EQ(pendant.reponse, "Eattente\r");
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, TCP_NON_CONNECTE);
    // Connected again: a new connection, the old one having been closed.
    ASSERT_EQ(pilote.Connecter(1, 1, Texte(serveur.Port())), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "Eapres\r").reponse, "Eapres\r");
    EXPECT_EQ(serveur.Connexions(), 2u);
}

TEST_F(PiloteTcp, PortAuDelaDe65535)
{
    ASSERT_EQ(pilote.Connecter(1, 1, "127.0.0.1:65500"), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 255, "E\r").statut, TCP_OUVERTURE);
}

// A name whose first address takes no connection and whose second is a
// reader server: the time of the exchange is one deadline over every
// address, so the first uses it all up and the second is never tried
// (each address getting the whole time again, the second would answer).
// The name comes from tests/support/lecteurs/hotes through nss_wrapper:
// ctest runs this test once more with it preloaded.
TEST_F(PiloteTcp, UneEcheanceSurToutesLesAdresses)
{
    const char *nom = "sourd-vif";
    if (reseau::NombreDAdresses(nom) != 2)
        GTEST_SKIP() << nom
                     << " is known only with nss_wrapper (ctest PiloteTcp.PlusieursAdresses)";
    Serveur vivant{ReglagesServeur{}};
    reseau::Prise bouchon = reseau::AUCUNE;
    reseau::Prise sourd = reseau::EcouterSourd("127.0.0.2", vivant.Port(), &bouchon);
    ASSERT_NE(sourd, reseau::AUCUNE);
    ASSERT_EQ(pilote.Connecter(
                  1, 1, std::string(nom) + ":" + std::to_string(vivant.Port()) + " FIN=0D T=300"),
              0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, TCP_OUVERTURE);
    EXPECT_EQ(vivant.Connexions(), 0u);
    reseau::Fermer(bouchon);
    reseau::Fermer(sourd);
}

}  // namespace
}  // namespace mirdo::test
