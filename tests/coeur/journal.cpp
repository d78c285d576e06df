// The call journal's line: its date, the caller's texts and bytes as shown,
// a line too long for its room, and nothing written while the journal is
// off. The journal at work, through the real library, is tests/client/journal.cpp.
#include <gtest/gtest.h>

#include <string>

#include "diag/journal.h"

namespace mirdo {
namespace {

std::string Terminer(LigneJournal &ligne)
{
    size_t longueur = 0;
    const char *texte = ligne.Terminer(&longueur);
    return std::string(texte, longueur);
}

TEST(LigneJournal, DateEnUTC)
{
    const std::pair<uint64_t, const char *> cas[] = {
        {0, "1970-01-01T00:00:00.000000Z\n"},
        {951782400000000ull, "2000-02-29T00:00:00.000000Z\n"},
        {951868799999999ull, "2000-02-29T23:59:59.999999Z\n"},
        {1709210096123456ull, "2024-02-29T12:34:56.123456Z\n"},
        {1798761600000001ull, "2027-01-01T00:00:00.000001Z\n"},
        {4107542400000000ull, "2100-03-01T00:00:00.000000Z\n"},  // 2100 has no 29 February
    };
    for (const auto &[microsecondes, attendu] : cas) {
        LigneJournal ligne;
        ligne.Date(microsecondes);
        EXPECT_EQ(Terminer(ligne), attendu) << microsecondes;
    }
}

TEST(LigneJournal, TextesEtOctetsDeLAppelant)
{
    const struct {
        const char *texte;
        size_t maximum;
        const char *attendu;
    } cas[] = {
        {"GUICHET", 9, "\"GUICHET\""},
        {"A\"B\\C\x01\xE9", 17, "\"A\\\"B\\\\C\\x01\\xE9\""},
        // No end within the bytes the library reads: the text goes on.
        {"NEUFCARAC", 9, "\"NEUFCARAC\"..."},
        {"", 9, "\"\""},
        {nullptr, 9, "null"},
    };
    for (const auto &c : cas) {
        LigneJournal ligne;
        ligne.Cite(c.texte, c.maximum);
        EXPECT_EQ(Terminer(ligne), std::string(c.attendu) + "\n");
    }
    const uint8_t octets[] = {0x00, 0x0D, 0xFF, 0x41};
    LigneJournal ligne;
    ligne.Hex(octets, 4, 4).Texte(" ").Hex(octets, 4, 2);
    EXPECT_EQ(Terminer(ligne), "000DFF41 000D...\n");
}

TEST(LigneJournal, UneLigneTropLongueEstCoupeeEtFinitLaLigne)
{
    LigneJournal ligne;
    const std::string long_(3 * LigneJournal::TAILLE, 'x');
    ligne.Texte("debut ").Texte(long_.c_str()).Texte(" fin");
    const std::string texte = Terminer(ligne);
    EXPECT_LE(texte.size(), LigneJournal::TAILLE);
    EXPECT_EQ(texte.rfind("debut xxx", 0), 0u);
    EXPECT_EQ(texte.substr(texte.size() - 5), "x...\n");
}

TEST(LigneJournal, FermeRienNEstEcrit)
{
    ASSERT_FALSE(JournalOuvert());
    LigneJournal ligne;
    ligne.Texte("rien");
    EcrireLigneJournal(ligne);  // with no file: nothing, and no fault
}

}  // namespace
}  // namespace mirdo
