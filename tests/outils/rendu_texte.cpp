// The trees as text, byte for byte.
#include <gtest/gtest.h>

#include "arbre_exemple.h"
#include "mirdo/rendu/rendu_texte.h"

using namespace mirdo::outils;

namespace {

// Compares the text rendering with exact expected strings, from whole trees (RendreTexte) through
// the line of one record (LigneTexte) down to the escaping of bytes (EchapperTexte).
// CanalHorsService and LadEnEtat build the records whose lines vary with a state. Spacing is part
// of the expectation: two spaces separate the fields of a line and indent each level.
TEST(TraceRenduTexte, LArbreExemple)
{
    EXPECT_EQ(RendreTexte(mirdo::essais::ArbreExemple()),
              "Applications\n"
              "  application APPLI  exclusivity 0\n"
              "    session 1  reader LECT1  context 0 bytes  exclusivity 0\n"
              "Channels\n"
              "  channel type 1  index \"1\"  connection 1  protocol 7  exclusivity 0  in service"
              "  sessions 1  characteristics \"MODE=ECHO\"\n"
              "    PAD 0  exclusivity 0\n"
              "      LAD 3  exclusivity 0  context 0 bytes  exchange idle\n"
              "        name LECT1 (own name)\n"
              "        name AUX1 (alias 1)\n");
}

TEST(TraceRenduTexte, UnMagasinVide)
{
    // Both headings remain, each with its own "none", when there is nothing to list.
    EXPECT_EQ(RendreTexte(Arbres{}), "Applications\n  none\nChannels\n  none\n");
}

// Builds a channel whose texts need escaping: a tab in the index; a zero byte, 0xff, a quote and a
// backslash in the characteristics. The length 5 keeps what follows the zero byte. Connection,
// protocol and session count keep their defaults, which the expected lines show as 0.
Canal CanalHorsService(uint16_t horsService)
{
    Canal c;
    c.typeCanal = 2;
    c.indexCanal = "COM\t1";
    c.horsService = horsService;
    c.numExclusivite = 65535;
    c.caracteristiques = std::string("A\0\xff\"\\", 5);
    return c;
}

// Builds a LAD with the given exchange state and context. Its number 200 is above 127, so the line
// also shows that it is printed as unsigned.
LAD LadEnEtat(uint16_t etat, uint32_t hContexte, uint16_t taille)
{
    LAD d;
    d.numLAD = 200;
    d.etatEchange = etat;
    d.hContexte = hContexte;
    d.tailleContexte = taille;
    return d;
}

TEST(TraceRenduTexte, LignesDesEnregistrements)
{
    struct Cas {
        Enregistrement enr;
        const char *ligne;
    };
    // An out-of-service value of 1 is shown by the words alone, while 3 is added in brackets. A
    // context handle appears as eight lowercase hex digits with leading zeros, 0x00a1b2c3. State 9
    // has no name, so its number is given. An empty application name is shown as a pair of quotes
    // so that the field stays visible.
    const Cas cas[] = {
        {CanalHorsService(1),
         "channel type 2  index \"COM\\x091\"  connection 0  protocol 0  exclusivity 65535"
         "  OUT OF SERVICE  sessions 0  characteristics \"A\\x00\\xff\\\"\\\\\""},
        {CanalHorsService(3),
         "channel type 2  index \"COM\\x091\"  connection 0  protocol 0  exclusivity 65535"
         "  OUT OF SERVICE (value 3)  sessions 0  characteristics \"A\\x00\\xff\\\"\\\\\""},
        {LadEnEtat(ECHANGE_ECHOUE, 0, 0),
         "LAD 200  exclusivity 0  context 0 bytes  last exchange failed"},
        {LadEnEtat(ECHANGE_EN_COURS, 0x00A1B2C3, 16),
         "LAD 200  exclusivity 0  context 16 bytes (block 0x00a1b2c3)  exchange under way"},
        {LadEnEtat(9, 0, 0), "LAD 200  exclusivity 0  context 0 bytes  exchange state 9 (unknown)"},
        {Application{"", 12, {}}, "application \"\"  exclusivity 12"},
        {Session{65535, "R\xe9", 0xFFFFFFFF, 1, 2},
         "session 65535  reader R\\xe9  context 1 bytes (block 0xffffffff)  exclusivity 2"},
        {PAD{255, 7, {}}, "PAD 255  exclusivity 7"},
        {Nom{0, "LECT1"}, "name LECT1 (own name)"},
        {Nom{65535, "X"}, "name X (alias 65535)"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(LigneTexte(c.enr), c.ligne);
}

TEST(TraceRenduTexte, Echappement)
{
    struct Cas {
        std::string octets;
        const char *attendu;
    };
    // Escapes have exactly two hex digits, so a digit after one cannot be taken for part of it.
    // The last row holds the edges of the printable range, space and tilde, which pass unchanged
    // beside the escaped 0x1f and 0x7f.
    const Cas cas[] = {
        {"", ""},
        {"MODE=ECHO 9600", "MODE=ECHO 9600"},
        {"a\"b", "a\\\"b"},
        {"a\\b", "a\\\\b"},
        {std::string("\0\x1f\x7f\x80\xff", 5), "\\x00\\x1f\\x7f\\x80\\xff"},
        {"~ !", "~ !"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(EchapperTexte(c.octets), c.attendu);
}

}  // namespace
