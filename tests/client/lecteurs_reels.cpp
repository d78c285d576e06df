// The real-reader drivers through the library's ten calls: one channel on a
// TCP reader server and one on a pty, in one configuration; and the tool's
// exchange command on the TCP reader.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "banc.h"
#include "bibliotheque_client.h"
#include "mirdo/commandes/commandes.h"
#include "mirdo_statuts.h"

namespace mirdo::test {
namespace {

// Channel 1 (type 1) on pilote_tcp: reader TCPLECT on PAD 0. Channel 2
// (type 2) on pilote_serie: reader SERLECT on PAD 3, with an address byte.
std::string Configuration(const std::string &tcp, const std::string &serie,
                          const std::string &piloteTcp, const std::string &piloteSerie)
{
    // Each channel reaches its driver through its protocol number: Canal1 through Protocole4 to
    // the TCP driver, Canal2 through Protocole5 to the serial one. The characteristics text is
    // copied as it is, so it must stay on one line.
    return "[CONFIG]\nNbCanaux=2\n"
           "[Canal1]\nTcanal=1\nIndex=1\nProtocole=4\nNbPAD=1\nCaracteristiques=" +
           tcp +
           "\n"
           "[Canal1.PAD1]\nPAD=0\nNbLAD=1\n[Canal1.PAD1.LAD1]\nLAD=1\nNomLAD=TCPLECT\n"
           "[Canal2]\nTcanal=2\nIndex=2\nProtocole=5\nNbPAD=1\nCaracteristiques=" +
           serie +
           "\n"
           "[Canal2.PAD1]\nPAD=3\nNbLAD=1\n[Canal2.PAD1.LAD1]\nLAD=1\nNomLAD=SERLECT\n"
           "[Protocole4]\nNomLib=" +
           piloteTcp + "\n[Protocole5]\nNomLib=" + piloteSerie + "\n";
}

// Both benches and the configuration that points at them. The directory and the TCP bench are
// members built before the constructor body; the serial bench waits for its settings, so it is
// made there through a pointer. Members are destroyed in reverse, the directory last.
struct Installation {
    Installation()
    {
        ReglagesServeur adresse;
        adresse.adresse = true;
        serie = std::make_unique<Banc>(Sorte::Serie, adresse, 7);
        // The arguments are evaluated before the call, so both drivers are in place before
        // mirdo.ini names them.
        rep.Ecrire("mirdo.ini", Configuration(tcp.Texte("FIN=0D T=200"), serie->Texte("ADR FIN=0D"),
                                              rep.InstallerPilote("pilote_tcp"),
                                              rep.InstallerPilote("pilote_serie")));
    }
    RepertoireClient rep;
    Banc tcp{Sorte::Tcp, ReglagesServeur{}};
    std::unique_ptr<Banc> serie;
};

// Sends one message on a session already under exclusivity and returns the reply, empty when the
// status is not CR_OK. The message is taken by value because the call wants a writable buffer.
std::string Echanger(const BibliothequeClient &lib, uint16_t session, std::string message,
                     uint16_t *statut)
{
    uint32_t lgMessage = static_cast<uint32_t>(message.size()), lgReponse = 32;
    char reponse[32] = {};
    *statut = lib->echange(session, 0, &message[0], &lgMessage, reponse, &lgReponse);
    return std::string(reponse, *statut == CR_OK ? lgReponse : 0);
}

TEST(ClientLecteursReels, LesDixAppelsSurUnCanalTcpEtUnCanalSerie)
{
    // Built before the library, so the unload happens while both readers are still there.
    Installation inst;
    ASSERT_EQ(inst.tcp.Faute(), "");
    ASSERT_EQ(inst.serie->Faute(), "");
    BibliothequeClient lib;
    ASSERT_TRUE(lib.Charger());
    EXPECT_EQ(lib->initMirdo(0, 0), CR_OK);
    uint16_t tcp = 0, serie = 0, statut = 0, x = 0;
    uint8_t lad = 0;
    ASSERT_EQ(lib->ouvrirSession("APPLI", "TCPLECT", &tcp, &lad), CR_OK);
    ASSERT_EQ(lib->ouvrirSession("APPLI", "SERLECT", &serie, &lad), CR_OK);
    // One list covers both sessions, for example "1:3,2:3", and yields a single exclusivity
    // number, x, that is given back once for the two.
    const std::string liste = std::to_string(tcp) + ":3," + std::to_string(serie) + ":3";
    char appli[17], lecteur[9];
    ASSERT_EQ(lib->debutExclusivite(liste.c_str(), appli, lecteur, &x), CR_OK);
    EXPECT_EQ(Echanger(lib, tcp, "Ebonjour\r", &statut), "Ebonjour\r");
    EXPECT_EQ(statut, CR_OK);
    EXPECT_EQ(Echanger(lib, serie, "Esalut\r", &statut), "Esalut\r");
    EXPECT_EQ(statut, CR_OK);
    // The address byte seen by the serial reader is the PAD=3 of Canal2.
    EXPECT_EQ(inst.serie->serveur().DerniereAdresse(), 3);
    // A reader that does not answer: the driver's own status, unchanged.
    Echanger(lib, tcp, "N\r", &statut);
    EXPECT_EQ(statut, 0x9107);
    char contexte[4] = "abc";
    uint16_t taille = 3;
    ASSERT_EQ(lib->ecritContexte(2, serie, contexte, &taille), CR_OK);
    char lu[8] = {};
    // The same variable carried 3 for the write; for the read it must first be set to the capacity
    // of the buffer, 8.
    taille = sizeof lu;
    ASSERT_EQ(lib->litContexte(2, serie, lu, &taille), CR_OK);
    EXPECT_EQ(std::string(lu, 3), "abc");
    uint16_t rang = 1, lg = 64;
    uint8_t enr[64];
    EXPECT_EQ(lib->dump(1, tcp, &rang, &lg, enr), CR_OK);
    char version[4];
    uint16_t nombre = 4;
    uint8_t table[32] = {};
    ASSERT_EQ(lib->lireVersion(version, &nombre, table), CR_OK);
    ASSERT_EQ(nombre, 2);
    // Entries are 8 bytes long with the version at offset 4, hence 4 and 12. Joining the two lets
    // the searches below pass whichever driver is listed first.
    std::string versions = std::string(reinterpret_cast<char *>(table + 4), 4) +
                           std::string(reinterpret_cast<char *>(table + 12), 4);
    EXPECT_NE(versions.find("TCP1"), std::string::npos) << versions;
    EXPECT_NE(versions.find("SER1"), std::string::npos) << versions;
    // Exclusivity is given back before the sessions it covers are closed.
    ASSERT_EQ(lib->finExclusivite(x), CR_OK);
    uint16_t ex = 0;
    EXPECT_EQ(lib->fermerSession(tcp, &ex), CR_OK);
    EXPECT_EQ(lib->fermerSession(serie, &ex), CR_OK);
}

TEST(ClientLecteursReels, MirdoExchangeSurUnLecteurTcp)
{
    Installation inst;
    // Just the TCP bench is checked, as the command addresses TCPLECT alone.
    ASSERT_EQ(inst.tcp.Faute(), "");
    std::ostringstream sortie, erreurs;
    outils::Console console{sortie, erreurs};
    // "E1" and a carriage return: the reader sends it back.
    EXPECT_EQ(outils::ExecuterMirdo({"exchange", "TCPLECT", "45310D"}, console),
              outils::SORTIE_SUCCES)
        << erreurs.str() << sortie.str();
    EXPECT_NE(sortie.str().find("received  45 31 0d"), std::string::npos) << sortie.str();
    // Exactly one request reached the reader, so the command neither repeated the message nor sent
    // another of its own.
    EXPECT_EQ(inst.tcp.serveur().Requetes(), 1u);
}

}  // namespace
}  // namespace mirdo::test
