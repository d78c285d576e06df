// Both drivers, over real lines: each framing with an answer in one piece,
// in several pieces, too large for the caller's area, and no answer at all.
#include <gtest/gtest.h>

#include <string>

#include "banc.h"
#include "pilote_reel.h"

namespace mirdo::test {
namespace {

using R = ReglagesServeur::Requete;

// Pairs a driver's option text with the server setting that must agree with it; the test sends the
// same seven exchanges through each pair, for both drivers. A framing without a length prefix has
// octetsLongueur 0, and one without a terminator has an empty fin.
struct Cadrage {
    const char *options;
    R requete;
    uint8_t octetsLongueur;
    const char *fin;  // what ends a message in this framing
};

const Cadrage CADRAGES[] = {
    {"FIN=0D", R::Terminateur, 0, "\r"},
    {"LG=1", R::Longueur, 1, ""},
    {"LG=2", R::Longueur, 2, ""},
    // Silence: the server's pieces come 3 ms apart, well inside 150 ms.
    {"Q=150", R::Silence, 0, ""},
};

// Offsets from the driver's base.
constexpr uint16_t TROP_GRANDE = 3, DELAI = 7;

class Cadrages : public ::testing::TestWithParam<Sorte> {};

// One loaded driver serves the four framings in turn, each with its own bench and its own
// connection.
TEST_P(Cadrages, ChaqueCadrageEtChaqueReponse)
{
    const Sorte sorte = GetParam();
    PiloteReel pilote(NomPilote(sorte));
    ASSERT_TRUE(pilote.Complet());
    const uint16_t base = BaseStatuts(sorte);
    for (const Cadrage &c : CADRAGES) {
        SCOPED_TRACE(c.options);
        ReglagesServeur rs;
        rs.requete = c.requete;
        // Framings without a length prefix hold 0 here, and the server is given 1 instead.
        rs.octetsLongueur = c.octetsLongueur ? c.octetsLongueur : 1;
        Banc banc(sorte, rs);
        ASSERT_EQ(banc.Faute(), "");
        ASSERT_EQ(pilote.Connecter(1, 1, banc.Texte(c.options)), 0) << banc.Texte(c.options);
        const std::string fin = c.fin;
        // 41 bytes, or 42 with the carriage return, so it cannot fit the 10-byte area of its case.
        const std::string long_ = "E" + std::string(40, 'z') + fin;
        struct Cas {
            const char *nom;
            std::string message;
            uint32_t taille;
            uint32_t parametre;
            uint16_t statut;  // 0, or an offset from the base
            std::string reponse;
            // For an answer that is too large this is still its full length, while reponse stays
            // empty.
            uint32_t longueur;
        };
        // Order matters: the cases share one connection, so each "after" case shows that the
        // failure before it left nothing behind to spoil the next answer.
        const Cas cas[] = {
            {"one piece", "EABC" + fin, 64, 0, 0, "EABC" + fin,
             static_cast<uint32_t>(4 + fin.size())},
            {"pieces", "P0123456789" + fin, 64, 0, 0, "P0123456789" + fin,
             static_cast<uint32_t>(11 + fin.size())},
            {"exact fit", "EABC" + fin, static_cast<uint32_t>(4 + fin.size()), 0, 0, "EABC" + fin,
             static_cast<uint32_t>(4 + fin.size())},
            {"too large", long_, 10, 0, TROP_GRANDE, "", static_cast<uint32_t>(long_.size())},
            {"after too large", "Eok" + fin, 64, 0, 0, "Eok" + fin,
             static_cast<uint32_t>(3 + fin.size())},
            {"none", "N" + fin, 64, 300, DELAI, "", 0},
            {"after none", "Eok" + fin, 64, 0, 0, "Eok" + fin,
             static_cast<uint32_t>(3 + fin.size())},
        };
        for (const Cas &k : cas) {
            SCOPED_TRACE(k.nom);
            Resultat r = pilote.Echanger(1, 1, 0, k.message, k.taille, k.parametre);
            // Success is plain 0, without the base; only failures are offsets, so DELAI is
            // expected as base + 7.
            EXPECT_EQ(r.statut, k.statut == 0 ? 0 : base + k.statut);
            EXPECT_EQ(r.reponse, k.reponse);
            EXPECT_EQ(r.longueur, k.longueur);
        }
        // Frees channel 1, 1 for the next framing's connection, while this round's bench still
        // exists.
        pilote->ProDisconnect(1, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Pilotes, Cadrages, ::testing::Values(Sorte::Tcp, Sorte::Serie),
                         [](const ::testing::TestParamInfo<Sorte> &i) {
                             // GoogleTest appends this to the test's name, so it must be unique
                             // and made of letters, digits or underscores.
                             return i.param == Sorte::Tcp ? "Tcp" : "Serie";
                         });

}  // namespace
}  // namespace mirdo::test
