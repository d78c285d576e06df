// The simulated reader driver: what a channel's characteristics text makes
// its readers answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../../pilotes/simule/pilote_simule.h"
#include "pilote_test_controle.h"

namespace {

using mirdo::test::Bibliotheque;
using mirdo::test::CheminPilote;
using mirdo::test::EntreesPilote;
using namespace std::string_literals;

// The 30 characteristics bytes of a text, zero-padded; a longer text goes on
// past them, to show that the driver reads 30 bytes and no more.
std::vector<char> Caracteristiques(const std::string &texte)
{
    std::vector<char> octets(texte.begin(), texte.end());
    // At least 31 bytes, zeros after the text: "" gives 31 zero bytes, and a text of 31 characters
    // gives 32, its last character lying just past the 30 that the driver may read.
    octets.resize(std::max<size_t>(octets.size() + 1, MIRDO_TAILLE_CARACTERISTIQUES + 1), '\0');
    return octets;
}

// What one exchange left behind. longueur is the length as the driver set it, which on a refusal
// can be the size it needed while reponse is empty.
struct Resultat {
    uint16_t statut;
    std::string reponse;
    uint32_t longueur;
};

// Loads the driver for each test and wraps its calls. Connecter and Echanger only pass on the
// driver's status, so the tests decide which status is right.
class PiloteSimule : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running with unresolved entry points.
    void SetUp() override { ASSERT_TRUE(pilote.Completes()); }
    // Drops the channels that a test left connected, so that the next one does not find them.
    void TearDown() override { pilote.ProTermin(); }

    uint16_t Connecter(uint32_t typeCanal, uint32_t numIndex, const std::string &texte)
    {
        // The temporary vector lives until the end of this statement, so its bytes stay valid
        // during the call.
        return pilote.ProConnect(typeCanal, numIndex, Caracteristiques(texte).data());
    }

    // Sends one message and gathers the outcome. The message is taken by value because the driver
    // receives a pointer to bytes it could modify. taille is the area announced to the driver; the
    // real buffer is 64 bytes, so a write somewhat beyond the announced size is still within
    // memory.
    Resultat Echanger(uint32_t typeCanal, uint32_t numIndex, uint32_t numPAD, std::string message,
                      uint32_t taille = 32)
    {
        std::vector<char> reponse(64, '\xEE');
        uint32_t longueur = taille;
        uint16_t statut =
            pilote.ProExchange(typeCanal, numIndex, numPAD, 0, &message[0],
                               static_cast<uint32_t>(message.size()), reponse.data(), &longueur);
        // Only the bytes reported are the answer; nothing is written past them.
        size_t ecrits = statut == 0 ? longueur : 0;
        // After a failure ecrits is 0, so even the first byte must be untouched. HELLO with an
        // area of 3 reports a length of 5 but may write nothing.
        EXPECT_EQ(reponse[ecrits], '\xEE') << "written past the answer";
        return {statut, std::string(reponse.data(), ecrits), longueur};
    }

    // fichier must be declared before pilote: members are initialised in that order, and pilote
    // resolves its entry points from it.
    Bibliotheque fichier{CheminPilote("pilote_simule")};
    EntreesPilote pilote{fichier};
};

TEST_F(PiloteSimule, RepondSelonLesCaracteristiquesDuCanal)
{
    struct Cas {
        const char *caracteristiques;
        uint32_t numPAD;
        std::string message;
        uint32_t taille;
        uint16_t statut;
        std::string reponse;
        uint32_t longueur;
    };
    // With no text the readers echo. Under MODE=CMD, V gives the version text, S gives 'S', a zero
    // and the low byte of the PAD (0x107 gives 7), and anything else is echoed. REF looks at the
    // first byte alone, so BAC passes where ABC is refused, and it comes before MODE. Of two MODE
    // words the last wins. The 11-byte version fits an area of 11, and one of 10 is refused with
    // 11 as the length needed.
    const Cas cas[] = {
        {"", 1, "ABC", 32, 0, "ABC", 3},
        {"MODE=ECHO", 1, "V", 32, 0, "V", 1},
        {"MODE=CMD", 1, "V", 32, 0, SIMULE_TEXTE_VERSION, 11},
        {"MODE=CMD", 1, "Vxyz", 32, 0, SIMULE_TEXTE_VERSION, 11},
        {"MODE=CMD", 3, "S", 32, 0, "S\0\x03"s, 3},
        {"MODE=CMD", 0x107, "S?", 32, 0, "S\0\x07"s, 3},
        {"MODE=CMD", 1, "Q12", 32, 0, "Q12", 3},
        {"MODE=CMD", 1, "", 32, 0, "", 0},
        {"REF=0x41", 1, "ABC", 32, SIMULE_REFUS, "", 0},
        {"REF=65", 1, "ABC", 32, SIMULE_REFUS, "", 0},
        {"REF=0x41", 1, "BAC", 32, 0, "BAC", 3},
        {"MODE=CMD REF=0x56", 1, "V", 32, SIMULE_REFUS, "", 0},
        {"", 1, "HELLO", 3, SIMULE_REPONSE_TROP_GRANDE, "", 5},
        {"MODE=CMD", 1, "V", 10, SIMULE_REPONSE_TROP_GRANDE, "", 11},
        {"MODE=CMD", 1, "V", 11, 0, SIMULE_TEXTE_VERSION, 11},
        {"mode=cmd", 1, "V", 32, 0, SIMULE_TEXTE_VERSION, 11},
        {"  LAT=1   MODE=CMD ", 2, "S", 32, 0, "S\0\x02"s, 3},
        {"MODE=ECHO MODE=CMD", 1, "V", 32, 0, SIMULE_TEXTE_VERSION, 11},
        {"LAT=0x0 REF=0xff", 1, "\xff", 32, SIMULE_REFUS, "", 0},
        // 30 bytes exactly, no terminator, then a byte that must not be read.
        {"MODE=CMD REF=0x56 LAT=00000001X", 1, "V", 32, SIMULE_REFUS, "", 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE("\""s + c.caracteristiques + "\" " + c.message);
        // Each row connects the same channel again without disconnecting, so it relies on a new
        // connection replacing the earlier settings.
        ASSERT_EQ(Connecter(1, 1, c.caracteristiques), 0);
        Resultat r = Echanger(1, 1, c.numPAD, c.message, c.taille);
        EXPECT_EQ(r.statut, c.statut);
        EXPECT_EQ(r.reponse, c.reponse);
        EXPECT_EQ(r.longueur, c.longueur);
    }
}

TEST_F(PiloteSimule, RefuseLesCaracteristiquesQuIlNeComprendPas)
{
    struct Cas {
        const char *caracteristiques;
        bool acceptees;
    };
    // The limits are tested on both sides: 60000 and 60001 for LAT, 255 and 256 for REF.
    // 99999999999 does not fit in 32 bits and must still be refused. Only spaces separate words,
    // so the tab leaves one word whose MODE value is wrong.
    const Cas cas[] = {
        {"", true},          {"   ", true},        {"LAT=60000", true},  {"REF=255", true},
        {"REF=0xFF", true},  {"MODE=FOO", false},  {"MODE", false},      {"MODE=", false},
        {"LAT=", false},     {"LAT=abc", false},   {"LAT=60001", false}, {"LAT=99999999999", false},
        {"LAT=-1", false},   {"REF=0x100", false}, {"REF=256", false},   {"REF=0x", false},
        {"REF=0x4G", false}, {"FOO=1", false},     {"=1", false},        {"MODE=CMD\tLAT=1", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.caracteristiques);
        // Forgets the connection of an earlier accepted row; otherwise the exchange below could be
        // answered with that row's settings. On the first row there is nothing to disconnect, so
        // the status is not looked at.
        pilote.ProDisconnect(1, 1);
        EXPECT_EQ(Connecter(1, 1, c.caracteristiques), c.acceptees ? 0 : SIMULE_CARACTERISTIQUES);
        if (!c.acceptees) {
            EXPECT_EQ(Echanger(1, 1, 1, "A").statut, SIMULE_NON_CONNECTE);
        }
    }
}

TEST_F(PiloteSimule, ChaqueCanalGardeSesReglagesJusquADeconnexion)
{
    // The three channels share a type or an index in pairs, so mixing up either number would show
    // in the answers. 0x56 is 'V', the message used throughout.
    ASSERT_EQ(Connecter(1, 1, "MODE=CMD"), 0);
    ASSERT_EQ(Connecter(1, 2, "MODE=ECHO"), 0);
    ASSERT_EQ(Connecter(2, 1, "REF=0x56"), 0);
    EXPECT_EQ(Echanger(1, 1, 1, "V").reponse, SIMULE_TEXTE_VERSION);
    EXPECT_EQ(Echanger(1, 2, 1, "V").reponse, "V");
    EXPECT_EQ(Echanger(2, 1, 1, "V").statut, SIMULE_REFUS);

    EXPECT_EQ(pilote.ProDisconnect(1, 1), 0);
    Resultat oublie = Echanger(1, 1, 1, "V");
    EXPECT_EQ(oublie.statut, SIMULE_NON_CONNECTE);
    // The length went in as 32, so the 0 shows that the driver sets it even when the channel is
    // not connected.
    EXPECT_EQ(oublie.longueur, 0u);
    EXPECT_EQ(Echanger(1, 2, 1, "V").reponse, "V");

    // Ends every connection at once: the two channels still open here are refused afterwards.
    EXPECT_EQ(pilote.ProTermin(), 0);
    EXPECT_EQ(Echanger(1, 2, 1, "V").statut, SIMULE_NON_CONNECTE);
    EXPECT_EQ(Echanger(2, 1, 1, "V").statut, SIMULE_NON_CONNECTE);
}

TEST_F(PiloteSimule, UneNouvelleConnexionRemplaceLesReglages)
{
    ASSERT_EQ(Connecter(1, 1, "MODE=CMD"), 0);
    ASSERT_EQ(Connecter(1, 1, "MODE=ECHO"), 0);
    EXPECT_EQ(Echanger(1, 1, 1, "V").reponse, "V");
}

TEST_F(PiloteSimule, SeulsLesOctetsBasNommentLeCanal)
{
    // Only the low byte of each number counts: 0x7701 and 0x3302 name type 1, index 2, and so do
    // 0x101 and 0x502 in the disconnection below.
    ASSERT_EQ(Connecter(0x7701, 0x3302, "MODE=CMD"), 0);
    EXPECT_EQ(Echanger(1, 2, 1, "V").reponse, SIMULE_TEXTE_VERSION);
    EXPECT_EQ(pilote.ProDisconnect(0x101, 0x502), 0);
    EXPECT_EQ(Echanger(1, 2, 1, "V").statut, SIMULE_NON_CONNECTE);
}

TEST_F(PiloteSimule, LesCanauxSEmploientDeFilsDifferents)
{
    const uint32_t FILS = 4, PAR_FIL = 50;
    // Sized before the threads start. Each thread then touches only its own element, so the
    // vectors need no lock.
    std::vector<std::vector<Resultat>> resultats(FILS);
    // 0xFFFF is not a success, so a slot that no thread filled fails the check below.
    std::vector<uint16_t> connexions(FILS, 0xFFFF);
    std::vector<std::thread> fils;
    for (uint32_t f = 0; f < FILS; ++f) {
        // f is captured by value because the loop goes on changing it; the rest is captured by
        // reference and outlives the threads, which are joined below.
        fils.emplace_back([&, f] {
            connexions[f] = Connecter(1, f, "MODE=CMD");
            for (uint32_t i = 0; i < PAR_FIL; ++i)
                resultats[f].push_back(Echanger(1, f, f, "S"));
            pilote.ProDisconnect(1, f);
        });
    }
    // All threads must have ended before their results are read.
    for (std::thread &f : fils)
        f.join();
    for (uint32_t f = 0; f < FILS; ++f) {
        EXPECT_EQ(connexions[f], 0);
        for (const Resultat &r : resultats[f]) {
            EXPECT_EQ(r.statut, 0);
            // Each thread used its own number as PAD, so the third byte tells whose answer this
            // is: thread 2 must find S, 0, 2 in all its 50 results.
            EXPECT_EQ(r.reponse, "S\0"s + static_cast<char>(f));
        }
    }
}

}  // namespace

namespace {

// The three entry points that say why: a refused text and its reason, the
// names of the driver's statuses, the channel's last failure.
class PiloteSimuleRaisons : public ::testing::Test {
protected:
    void TearDown() override
    {
        // ProTermin is resolved here by name, since this fixture has no EntreesPilote member; if
        // it is not found, nothing is called.
        if (auto terminer = fichier.Resoudre<ProTermin_t>("ProTermin"))
            terminer();
    }
    // Asks the driver to judge a text and returns its reason, or an empty string when the text is
    // accepted. The reason is read up to its terminator, so the driver must write one inside the
    // area. The test must first have checked that verifier is not null.
    std::string Juger(const std::string &texte, uint16_t *statut,
                      uint32_t taille = MIRDO_TAILLE_RAISON)
    {
        // Four bytes beyond the announced area keep their filler unless the driver writes too far.
        std::vector<char> raison(taille + 4, '\xEE');
        *statut = verifier(Caracteristiques(texte).data(), raison.data(), taille);
        for (size_t i = taille; i < raison.size(); ++i)
            EXPECT_EQ(raison[i], '\xEE') << "written past the area";
        return *statut == 0 ? "" : std::string(raison.data());
    }
    // The channel's last reason, or "(none)" when ProLastError returns a non-zero status. The text
    // is copied into the string before the local array goes away.
    std::string Raison(uint32_t typeCanal, uint32_t numIndex)
    {
        char texte[MIRDO_TAILLE_RAISON];
        return derniere(typeCanal, numIndex, texte, sizeof texte) == 0 ? texte : "(none)";
    }

    // Declared first because the pointers below are resolved from it, in declaration order.
    Bibliotheque fichier{CheminPilote("pilote_simule")};
    ProCheckCharacteristics_t verifier =
        fichier.Resoudre<ProCheckCharacteristics_t>("ProCheckCharacteristics");
    ProStatusName_t nommer = fichier.Resoudre<ProStatusName_t>("ProStatusName");
    ProLastError_t derniere = fichier.Resoudre<ProLastError_t>("ProLastError");
};

TEST_F(PiloteSimuleRaisons, UnTexteRefuseDitQuelMotEtPourquoi)
{
    ASSERT_NE(verifier, nullptr);
    // A refusal quotes the word at fault, not the whole text: in MODE=ECHO LAT=70000 it is the
    // second word. The tab does not separate words, so the last row is quoted as a single word
    // with the tab shown as \x09.
    const struct {
        const char *texte;
        const char *raison;  // empty: accepted
    } cas[] = {
        {"", ""},
        {"mode=cmd lat=20 ref=0x41", ""},
        {"MODE=FAST", "\"MODE=FAST\": MODE is ECHO or CMD"},
        {"MODE=ECHO LAT=70000",
         "\"LAT=70000\": LAT is 0 to 60000 milliseconds, decimal or 0x hexadecimal"},
        {"REF=256", "\"REF=256\": REF is a byte, 0 to 255, decimal or 0x hexadecimal"},
        {"MODE=ECHO VITESSE=2", "\"VITESSE=2\": not a key of this driver (MODE, LAT, REF)"},
        {"MODE", "\"MODE\": a setting is KEY=VALUE"},
        {"MODE=ECHO ; echo line", "\";\": a setting is KEY=VALUE"},
        {"MODE=ECHO\tLAT=5", "\"MODE=ECHO\\x09LAT=5\": MODE is ECHO or CMD"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.texte);
        uint16_t statut = 0;
        EXPECT_EQ(Juger(c.texte, &statut), c.raison);
        EXPECT_EQ(statut, c.raison[0] == '\0' ? 0 : SIMULE_CARACTERISTIQUES);
    }
    uint16_t statut = 0;
    // An area of 8 leaves room for seven characters, the opening quote included, and the
    // terminator.
    EXPECT_EQ(Juger("MODE=FAST", &statut, 8), "\"MODE=F") << "cut to the area, terminated";
}

TEST_F(PiloteSimuleRaisons, ChaqueStatutASonNom)
{
    ASSERT_NE(nommer, nullptr);
    const std::pair<uint32_t, const char *> noms[] = {
        {SIMULE_REFUS, "SIMULE_REFUS"},
        {SIMULE_REPONSE_TROP_GRANDE, "SIMULE_REPONSE_TROP_GRANDE"},
        {SIMULE_CARACTERISTIQUES, "SIMULE_CARACTERISTIQUES"},
        {SIMULE_NON_CONNECTE, "SIMULE_NON_CONNECTE"},
        {SIMULE_RESSOURCES, "SIMULE_RESSOURCES"},
        {0xABCD0000u | SIMULE_REFUS, "SIMULE_REFUS"},  // the slot's high bits are not looked at
    };
    for (const auto &[statut, nom] : noms) {
        char texte[MIRDO_TAILLE_NOM_STATUT];
        // ASSERT rather than EXPECT: after a failure texte might still be uninitialised when it is
        // compared.
        ASSERT_EQ(nommer(statut, texte, sizeof texte), 0) << statut;
        EXPECT_STREQ(texte, nom);
    }
    char texte[MIRDO_TAILLE_NOM_STATUT];
    // Values that are not statuses of this driver get no name, and 0, the success, is one of them.
    for (uint32_t autre : {0u, 0x9000u, 0x9006u, 0x800Cu})
        EXPECT_NE(nommer(autre, texte, sizeof texte), 0) << autre;
}

TEST_F(PiloteSimuleRaisons, LaDerniereFauteDuCanal)
{
    ASSERT_NE(derniere, nullptr);
    EntreesPilote pilote(fichier);
    // No other test here uses channel type 7, so no reason has been noted for it yet.
    EXPECT_EQ(Raison(7, 1), "(none)");
    EXPECT_EQ(pilote.ProConnect(7, 1, Caracteristiques("MODE=FAST").data()),
              SIMULE_CARACTERISTIQUES);
    // The stored reason is the one ProCheckCharacteristics gives for this text, with
    // "characteristics" put before it.
    EXPECT_EQ(Raison(7, 1), "characteristics \"MODE=FAST\": MODE is ECHO or CMD");
    ASSERT_EQ(pilote.ProConnect(7, 1, Caracteristiques("MODE=CMD REF=0x41").data()), 0);
    char message[] = "AB", reponse[16];
    uint32_t lgReponse = sizeof reponse;
    // The length 2 leaves out the terminator. 'A' is 0x41, the refused command, so neither byte is
    // answered.
    EXPECT_EQ(pilote.ProExchange(7, 1, 0, 0, message, 2, reponse, &lgReponse), SIMULE_REFUS);
    EXPECT_EQ(Raison(7, 1), "the message starts with 0x41, the refused command (REF=)");
    char version[] = "V";
    // lgReponse carries the area's size in and a length out, so it has to be set again before each
    // call. 'V' passes REF=0x41, and its 11-byte answer then exceeds the 4 announced.
    lgReponse = 4;
    EXPECT_EQ(pilote.ProExchange(7, 1, 0, 0, version, 1, reponse, &lgReponse),
              SIMULE_REPONSE_TROP_GRANDE);
    EXPECT_EQ(Raison(7, 1), "the answer is 11 bytes, the response area 4");
    // A success keeps the reason of the last failure; another channel has its own.
    lgReponse = sizeof reponse;
    EXPECT_EQ(pilote.ProExchange(7, 1, 0, 0, version, 1, reponse, &lgReponse), 0);
    EXPECT_EQ(Raison(7, 1), "the answer is 11 bytes, the response area 4");
    EXPECT_EQ(Raison(7, 2), "(none)");
}

}  // namespace
