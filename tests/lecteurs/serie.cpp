// pilote_serie: its characteristics, the address byte, and a device that
// goes and comes back, over a pty made by socat.
#include <gtest/gtest.h>

#include <string>

#include "../../pilotes/serie/pilote_serie.h"
#include "banc.h"
#include "pilote_reel.h"

namespace mirdo::test {
namespace {

class PiloteSerie : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pilote.Complet()); }
    PiloteReel pilote{"pilote_serie"};
};

TEST_F(PiloteSerie, Caracteristiques)
{
    struct Cas {
        const char *texte;
        bool acceptee;
    };
    const Cas cas[] = {
        {"/dev/ttyS0", true},
        {"ttyUSB0 9600 8N1", true},
        {"COM5 115200 7E2 ADR", true},
        {"/dev/ttyS1 19200", true},
        {"/dev/ttyS1 8o1 adr lg=2 t=50", true},
        {"ttyS0 9600 8N1 FIN=0D Q=5", true},
        {"", false},
        {"FIN=0D", false},
        {"/dev/ttyS0 9601", false},
        {"/dev/ttyS0 9600 9N1", false},
        {"/dev/ttyS0 9600 8X1", false},
        {"/dev/ttyS0 9600 8N3", false},
        {"/dev/ttyS0 8N1 9600", false},
        {"/dev/ttyS0 ADR=1", false},
        {"/dev/ttyS0 LG=1 FIN=03", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(pilote.Connecter(1, 1, c.texte), c.acceptee ? 0 : SERIE_CARACTERISTIQUES);
    }
    uint8_t zone[MIRDO_TAILLE_IDENTIFICATION] = {};
    ASSERT_EQ(pilote->ProIdentify(zone), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(zone) + MIRDO_POSITION_VERSION, 4),
              SERIE_VERSION);
}

TEST_F(PiloteSerie, OctetDAdresse)
{
    ReglagesServeur rs;
    rs.adresse = true;
    rs.requete = ReglagesServeur::Requete::Longueur;
    rs.octetsLongueur = 2;
    Banc banc(Sorte::Serie, rs);
    ASSERT_EQ(banc.Faute(), "");
    ASSERT_EQ(pilote.Connecter(1, 1, banc.Texte("ADR LG=2")), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 7, "Eabc").reponse, "Eabc");
    EXPECT_EQ(banc.serveur().DerniereAdresse(), 7);
    EXPECT_EQ(pilote.Echanger(1, 1, 0x1FE, "Edef").reponse, "Edef");
    EXPECT_EQ(banc.serveur().DerniereAdresse(), 0xFE);
}

TEST_F(PiloteSerie, AppareilQuiDisparaitPuisRevient)
{
    Banc banc(Sorte::Serie, ReglagesServeur{});
    ASSERT_EQ(banc.Faute(), "");
    ASSERT_EQ(pilote.Connecter(1, 1, banc.Texte("FIN=0D T=500")), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E1\r").reponse, "E1\r");
    banc.pty()->Couper();
    // Seen when the line is next used (the device cannot be opened again)
    // or during the exchange itself, as the platform tells it.
    const uint16_t statut = pilote.Echanger(1, 1, 0, "E2\r").statut;
    EXPECT_TRUE(statut == SERIE_OUVERTURE || statut == SERIE_COUPURE) << std::hex << statut;
    ASSERT_TRUE(banc.pty()->Demarrer()) << banc.pty()->Faute();
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E3\r").reponse, "E3\r");
}

// A pty carries bytes, not characters on a wire: it keeps 8 bits without
// parity whatever it is asked, and Linux's refuses a 7E1 once it has been
// asked for one. Each opening of the line must still succeed.
TEST_F(PiloteSerie, UnPtyEnSeptBitsParitePaireOuvertTroisFois)
{
    Banc banc(Sorte::Serie, ReglagesServeur{});
    ASSERT_EQ(banc.Faute(), "");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Connected again: the line is closed, the next exchange opens it.
        ASSERT_EQ(pilote.Connecter(1, 1, banc.Texte("7E1 FIN=0D")), 0);
        Resultat r = pilote.Echanger(1, 1, 0, "E" + std::to_string(i) + "\r");
        EXPECT_EQ(r.statut, 0) << std::hex << r.statut;
        EXPECT_EQ(r.reponse, "E" + std::to_string(i) + "\r");
    }
}

TEST_F(PiloteSerie, AppareilAbsent)
{
#ifdef _WIN32
    const char *absent = "COM199";
#else
    const char *absent = "/tmp/mirdo-absent";
#endif
    ASSERT_EQ(pilote.Connecter(1, 1, absent), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, SERIE_OUVERTURE);
#ifndef _WIN32
    // A file that is no serial device.
    ASSERT_EQ(pilote.Connecter(1, 1, "/dev/null"), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, SERIE_OUVERTURE);
#endif
}

}  // namespace
}  // namespace mirdo::test
