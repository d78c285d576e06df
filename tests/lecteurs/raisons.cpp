// What the line drivers say of a failure (ProLastError, ProStatusName), as
// the user meets each one: a reader framing its answers otherwise than the
// characteristics say, whose bytes the reason shows; a connection refused;
// a device absent, not a serial device, or not allowed to this user.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../pilotes/serie/pilote_serie.h"
#include "../../pilotes/tcp/pilote_tcp.h"
#include "banc.h"
#include "pilote_reel.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mirdo::test {
namespace {

class RaisonsLignes : public ::testing::TestWithParam<Sorte> {
protected:
    void SetUp() override { ASSERT_TRUE(pilote.Complet()); }
    uint16_t Statut(uint16_t faute) const
    {
        return static_cast<uint16_t>(BaseStatuts(GetParam()) + faute);
    }
    PiloteReel pilote{NomPilote(GetParam())};
};

// The reader ends its answers with LF where FIN=0D is set: the reason says
// which byte was waited for and shows those that came.
TEST_P(RaisonsLignes, UnCadrageFauxMontreLesOctetsRecus)
{
    ReglagesServeur lf;
    lf.terminateur = 0x0A;
    Banc banc(GetParam(), lf, 8);
    ASSERT_EQ(banc.Faute(), "");
    ASSERT_EQ(pilote.Connecter(1, 1, banc.Texte("FIN=0D T=300")), 0);
    EXPECT_EQ(pilote.Raison(1, 1), "") << "no call has failed yet";
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "EAB\n").statut, Statut(7));
    EXPECT_EQ(pilote.Raison(1, 1), "no 0D within 300 ms in the 4 bytes received: 45 41 42 0A");
    EXPECT_EQ(pilote.NomStatut(Statut(7)), GetParam() == Sorte::Tcp ? "TCP_DELAI" : "SERIE_DELAI");
}

// Each status of the driver has its header's name, the very name of the
// header's constant; other values none.
struct StatutNomme {
    uint16_t valeur;
    const char *nom;
};
#define MIRDO_NOMME(constante) \
    {                          \
        constante, #constante  \
    }

TEST_P(RaisonsLignes, ChaqueStatutASonNom)
{
    const StatutNomme tcp[] = {MIRDO_NOMME(TCP_CARACTERISTIQUES),
                               MIRDO_NOMME(TCP_NON_CONNECTE),
                               MIRDO_NOMME(TCP_REPONSE_TROP_GRANDE),
                               MIRDO_NOMME(TCP_MESSAGE_TROP_LONG),
                               MIRDO_NOMME(TCP_OUVERTURE),
                               MIRDO_NOMME(TCP_COUPURE),
                               MIRDO_NOMME(TCP_DELAI),
                               MIRDO_NOMME(TCP_MEMOIRE)};
    const StatutNomme serie[] = {MIRDO_NOMME(SERIE_CARACTERISTIQUES),
                                 MIRDO_NOMME(SERIE_NON_CONNECTE),
                                 MIRDO_NOMME(SERIE_REPONSE_TROP_GRANDE),
                                 MIRDO_NOMME(SERIE_MESSAGE_TROP_LONG),
                                 MIRDO_NOMME(SERIE_OUVERTURE),
                                 MIRDO_NOMME(SERIE_COUPURE),
                                 MIRDO_NOMME(SERIE_DELAI),
                                 MIRDO_NOMME(SERIE_MEMOIRE)};
    for (const StatutNomme &statut : GetParam() == Sorte::Tcp ? tcp : serie)
        EXPECT_EQ(pilote.NomStatut(statut.valeur), statut.nom);
    for (uint16_t autre : {Statut(0), Statut(9), uint16_t{0}, uint16_t{0x800C}})
        EXPECT_EQ(pilote.NomStatut(autre), "") << std::hex << autre;
}
#undef MIRDO_NOMME

// A refused text, then a channel disconnected: each is the channel's reason
// until the next failure.
TEST_P(RaisonsLignes, UnTexteRefuseEtUnCanalDeconnecte)
{
    EXPECT_EQ(pilote.Connecter(1, 1, "LG=1"), Statut(1));
    EXPECT_EQ(pilote.Raison(1, 1).rfind("characteristics \"LG=1\": ", 0), 0u)
        << pilote.Raison(1, 1);
    ASSERT_EQ(pilote.Connecter(1, 2, GetParam() == Sorte::Tcp ? "127.0.0.1:4000" : "ttyS0"), 0);
    pilote->ProDisconnect(1, 2);
    EXPECT_EQ(pilote.Echanger(1, 2, 0, "E\r").statut, Statut(2));
    EXPECT_EQ(pilote.Raison(1, 2),
              "the channel is not connected (no ProConnect, or a ProDisconnect since)");
    EXPECT_EQ(pilote.Raison(3, 3), "") << "a channel never connected has no reason";
}

INSTANTIATE_TEST_SUITE_P(Pilotes, RaisonsLignes, ::testing::Values(Sorte::Tcp, Sorte::Serie),
                         [](const ::testing::TestParamInfo<Sorte> &s) {
                             return s.param == Sorte::Tcp ? "Tcp" : "Serie";
                         });

TEST(RaisonsTcp, UneConnexionRefuseeNommeLAdresse)
{
    PiloteReel pilote("pilote_tcp");
    uint16_t port = 0;
    {
        Serveur ferme(ReglagesServeur{});
        ASSERT_TRUE(ferme.Ecoute());
        port = ferme.Port();
    }
    ASSERT_EQ(pilote.Connecter(1, 1, "127.0.0.1:" + std::to_string(port) + " FIN=0D"), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, TCP_OUVERTURE);
    const std::string attendu = "connect 127.0.0.1:" + std::to_string(port) + ": ";
    EXPECT_EQ(pilote.Raison(1, 1).rfind(attendu, 0), 0u) << pilote.Raison(1, 1);
#ifndef _WIN32
    EXPECT_EQ(pilote.Raison(1, 1), attendu + "Connection refused");
#endif
}

TEST(RaisonsSerie, UnAppareilAbsentOuQuiNEnEstPasUn)
{
    PiloteReel pilote("pilote_serie");
#ifdef _WIN32
    ASSERT_EQ(pilote.Connecter(1, 1, "COM199"), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, SERIE_OUVERTURE);
    EXPECT_EQ(pilote.Raison(1, 1).rfind("open COM199: ", 0), 0u) << pilote.Raison(1, 1);
#else
    ASSERT_EQ(pilote.Connecter(1, 1, "/tmp/mirdo-absent"), 0);
    EXPECT_EQ(pilote.Echanger(1, 1, 0, "E\r").statut, SERIE_OUVERTURE);
    EXPECT_EQ(pilote.Raison(1, 1),
              "open /tmp/mirdo-absent: No such file or directory (no such "
              "device: unplugged, or named otherwise)");
    const std::string fichier = "/tmp/mirdo-fichier-" + std::to_string(getpid());
    std::ofstream(fichier) << "x";
    ASSERT_EQ(pilote.Connecter(1, 2, fichier), 0);
    EXPECT_EQ(pilote.Echanger(1, 2, 0, "E\r").statut, SERIE_OUVERTURE);
    EXPECT_EQ(pilote.Raison(1, 2), fichier + " is not a serial device: a regular file");
    std::filesystem::remove(fichier);
    ASSERT_EQ(pilote.Connecter(1, 3, "/dev/null"), 0);
    EXPECT_EQ(pilote.Echanger(1, 3, 0, "E\r").statut, SERIE_OUVERTURE);
    EXPECT_EQ(pilote.Raison(1, 3),
              "/dev/null is not a serial device: a character device that is no terminal");
#endif
}

#ifndef _WIN32
// What raison_pilote prints, run by the shell.
std::string Executer(const std::string &commande)
{
    FILE *sortie = popen(commande.c_str(), "r");
    if (sortie == nullptr)
        return "";
    char ligne[512] = {};
    const bool lue = std::fgets(ligne, sizeof ligne, sortie) != nullptr;
    pclose(sortie);
    return lue ? ligne : "";
}

// A folder of /tmp that every user may read, holding copies of the client
// and the driver: the build tree may sit where another user cannot reach it
// (under /root).
class DossierPourTous {
public:
    DossierPourTous()
    {
        char modele[] = "/tmp/mirdo-raison-XXXXXX";
        if (mkdtemp(modele) != nullptr && chmod(modele, 0755) == 0)
            chemin_ = modele;
    }
    ~DossierPourTous()
    {
        std::error_code ignore;
        if (!chemin_.empty())
            std::filesystem::remove_all(chemin_, ignore);
    }
    bool Pret() const { return !chemin_.empty(); }
    std::string Copie(const std::string &source, const std::string &nom) const
    {
        const std::string copie = chemin_ + "/" + nom;
        std::error_code erreur;
        std::filesystem::copy_file(source, copie, erreur);
        chmod(copie.c_str(), 0755);
        return copie;
    }

private:
    std::string chemin_;
};

// A device its group may use, and a user outside that group: the first
// thing a Debian user meets with a USB adapter (group dialout). Run as a
// normal user: as root, the test gives the pty to root:dialout and runs the
// client as nobody, outside every group; as another user, it takes every
// permission away.
TEST(RaisonsSerie, UnAppareilInterditDitPourquoi)
{
    Banc banc(Sorte::Serie, ReglagesServeur{}, 9);
    ASSERT_EQ(banc.Faute(), "");
    std::error_code erreur;
    const std::string pty = std::filesystem::canonical(banc.pty()->Appareil(), erreur).string();
    ASSERT_FALSE(erreur) << banc.pty()->Appareil();
    DossierPourTous dossier;
    ASSERT_TRUE(dossier.Pret());
    const std::string client = dossier.Copie(MIRDO_RAISON_PILOTE, "raison_pilote");
    const std::string pilote = dossier.Copie(CheminPilote("pilote_serie"), "pilote_serie.so");
    std::string commande = client + " '" + pilote + "' '" + pty + " FIN=0D T=200' 'E\r'";
    std::string groupe;
    if (geteuid() == 0) {
        const group *g = getgrnam("dialout");
        groupe = g != nullptr ? "dialout" : "root";
        ASSERT_EQ(chown(pty.c_str(), 0, g != nullptr ? g->gr_gid : 0), 0);
        ASSERT_EQ(chmod(pty.c_str(), 0660), 0);
        commande = "setpriv --reuid=65534 --regid=65534 --clear-groups " + commande;
    } else {
        ASSERT_EQ(chmod(pty.c_str(), 0), 0);
    }
    const std::string ligne = Executer(commande);
    const std::string attendu = "exchange 9205: open " + pty + ": Permission denied (";
    ASSERT_EQ(ligne.rfind(attendu, 0), 0u) << ligne;
    if (!groupe.empty()) {
        EXPECT_EQ(ligne,
                  attendu + "the user is not in the group that owns the device: " + groupe + ")\n");
    }
}
#endif

}  // namespace
}  // namespace mirdo::test
