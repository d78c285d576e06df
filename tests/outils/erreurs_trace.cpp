// Trace files that do not decode: each fault is reported with the offset where
// the bytes stop making sense.
#include <gtest/gtest.h>

#include <functional>

#include "fabrique_trace.h"
#include "mirdo/rendu/decodage_trace.h"
#include "store/enregistrements.h"

using namespace mirdo;
using namespace mirdo::outils;
using mirdo::essais::FabriqueTrace;

namespace {

struct CasErreur {
    const char *nom;
    std::function<std::vector<uint8_t>()> fichier;
    Defaut defaut;
    size_t position;
};

// gtest names a failing case by this rather than by its bytes.
void PrintTo(const CasErreur &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

std::vector<uint8_t> Octets(const FabriqueTrace &f)
{
    return f.Octets();
}

// A complete file with `suite` appended.
std::vector<uint8_t> Plus(const FabriqueTrace &f, std::vector<uint8_t> suite)
{
    std::vector<uint8_t> octets = f.Octets();
    octets.insert(octets.end(), suite.begin(), suite.end());
    return octets;
}

FabriqueTrace UnCanal()
{
    FabriqueTrace f;
    f.Canal(1, "1", 1, 7, "");
    return f;
}

// Offsets: a channel entry takes 91 bytes, a PAD 45, a LAD 51, a name 12, an
// application 61, a session 65.
const CasErreur CAS[] = {
    {"marqueur inconnu en tete", [] { return std::vector<uint8_t>{'A'}; }, Defaut::MarqueurInconnu,
     0},
    {"marqueur nul apres un canal",
     [] {
         return Plus(UnCanal(), {0x00, 0x00});
     },
     Defaut::MarqueurInconnu, 91},
    {"marqueur seul", [] { return std::vector<uint8_t>{'$'}; }, Defaut::EntreeTronquee, 0},
    {"canal tronque d un octet",
     [] {
         std::vector<uint8_t> o = UnCanal().Octets();
         o.pop_back();
         return o;
     },
     Defaut::EntreeTronquee, 0},
    {"nom tronque en fin de fichier",
     [] {
         FabriqueTrace f = essais::Exemple199();
         std::vector<uint8_t> o = f.Octets();
         o.resize(o.size() - 5);
         return o;
     },
     Defaut::EntreeTronquee, 187},
    {"session sans application", [] { return Octets(FabriqueTrace().Session(1, "L")); },
     Defaut::SansParent, 0},
    {"PAD sans canal", [] { return Octets(FabriqueTrace().PAD(0)); }, Defaut::SansParent, 0},
    {"PAD apres l arbre des sessions seul",
     [] { return Octets(FabriqueTrace().Application("A").PAD(0)); }, Defaut::SansParent, 61},
    {"LAD sans PAD", [] { return Octets(FabriqueTrace().LAD(1)); }, Defaut::SansParent, 0},
    {"LAD juste apres un canal", [] { return Octets(UnCanal().LAD(1)); }, Defaut::SansParent, 91},
    {"LAD apres un second canal sans PAD",
     [] { return Octets(UnCanal().PAD(0).LAD(1).Canal(2, "2", 1, 7, "").LAD(2)); },
     Defaut::SansParent, 91 + 45 + 51 + 91},
    {"nom juste apres un PAD", [] { return Octets(UnCanal().PAD(0).Nom(0, "N")); },
     Defaut::SansParent, 91 + 45},
    {"nom apres un second PAD sans LAD",
     [] { return Octets(UnCanal().PAD(0).LAD(1).PAD(1).Nom(0, "N")); }, Defaut::SansParent,
     91 + 45 + 51 + 45},
    {"application apres un canal", [] { return Octets(UnCanal().Application("A")); },
     Defaut::SessionsApresCanaux, 91},
    {"session apres l arbre des canaux",
     [] {
         return Octets(FabriqueTrace().Application("A").Canal(1, "1", 1, 7, "").Session(1, "L"));
     },
     Defaut::SessionsApresCanaux, 61 + 91},
    {"nomApplication sans terminateur",
     [] {
         FabriqueTrace f;
         f.Application(std::string(16, 'A'));
         f.Dernier()[EnrApplication::NOM_APPLICATION + 16] = 'B';
         return f.Octets();
     },
     Defaut::TexteNonTermine, 1 + EnrApplication::NOM_APPLICATION},
    {"nomLecteur sans terminateur",
     [] {
         FabriqueTrace f;
         f.Application("A").Session(1, "12345678");
         f.Dernier()[EnrSession::NOM_LECTEUR + 8] = '9';
         return f.Octets();
     },
     Defaut::TexteNonTermine, 61 + 1 + EnrSession::NOM_LECTEUR},
    {"indexCanal sans terminateur",
     [] {
         FabriqueTrace f = UnCanal();
         for (int i = 0; i < EnrCanal::TAILLE_INDEX_CANAL; ++i)
             f.Dernier()[EnrCanal::INDEX_CANAL + i] = '7';
         return f.Octets();
     },
     Defaut::TexteNonTermine, 1 + EnrCanal::INDEX_CANAL},
    {"nom sans terminateur",
     [] {
         FabriqueTrace f = essais::Exemple199();
         f.Dernier()[EnrNom::NOM + 5] = 'X';
         f.Dernier()[EnrNom::NOM + 6] = 'Y';
         f.Dernier()[EnrNom::NOM + 7] = 'Z';
         f.Dernier()[EnrNom::NOM + 8] = 'W';
         return f.Octets();
     },
     Defaut::TexteNonTermine, 187 + 1 + EnrNom::NOM},
    {"lgCaracteristiques 31",
     [] {
         FabriqueTrace f = UnCanal();
         Ecrire16(f.Dernier().data(), EnrCanal::LG_CARACTERISTIQUES, 31);
         return f.Octets();
     },
     Defaut::CaracteristiquesTropLongues, 1 + EnrCanal::LG_CARACTERISTIQUES},
    {"lgCaracteristiques 65535 au second canal",
     [] {
         FabriqueTrace f = UnCanal();
         f.Canal(2, "2", 1, 7, "");
         Ecrire16(f.Dernier().data(), EnrCanal::LG_CARACTERISTIQUES, 0xFFFF);
         return f.Octets();
     },
     Defaut::CaracteristiquesTropLongues, 91 + 1 + EnrCanal::LG_CARACTERISTIQUES},
};

class TraceErreurs : public ::testing::TestWithParam<CasErreur> {};

TEST_P(TraceErreurs, LaFauteNommeSaPosition)
{
    const CasErreur &cas = GetParam();
    const std::vector<uint8_t> octets = cas.fichier();
    const ResultatTrace r = DecoderTrace(octets.data(), octets.size());
    ASSERT_TRUE(r.erreur.has_value());
    EXPECT_EQ(r.erreur->defaut, cas.defaut) << r.erreur->message;
    EXPECT_EQ(r.erreur->position, cas.position) << r.erreur->message;
    EXPECT_LT(r.erreur->position, octets.size());
    EXPECT_NE(r.erreur->message.find(DecrirePosition(cas.position)), std::string::npos)
        << r.erreur->message;
}

std::string NomDuCas(const ::testing::TestParamInfo<CasErreur> &info)
{
    std::string nom;
    for (const char *c = info.param.nom; *c; ++c)
        nom += (*c == ' ') ? '_' : *c;
    return nom;
}

INSTANTIATE_TEST_SUITE_P(TraceFautes, TraceErreurs, ::testing::ValuesIn(CAS), NomDuCas);

TEST(TraceErreursMessages, LesMessagesDisentCeQuiNeVaPas)
{
    struct Cas {
        std::vector<uint8_t> octets;
        const char *attendu;
    };
    const Cas cas[] = {
        {{0x41}, "unknown marker 0x41 at offset 0 (0x0)"},
        {{'-', 0, 0},
         "the channel entry at offset 0 (0x0) is cut short: its record needs 90 "
         "bytes after the marker, 2 remain"},
        {Octets(FabriqueTrace().Session(1, "L")),
         "the session at offset 0 (0x0) has no application before it"},
        {Octets(UnCanal().Application("A")),
         "the application at offset 91 (0x5b) comes after the channel tree began"},
        {Octets(UnCanal().LAD(1)),
         "the LAD at offset 91 (0x5b) has no PAD before it in its channel"},
    };
    for (const Cas &c : cas) {
        const ResultatTrace r = DecoderTrace(c.octets.data(), c.octets.size());
        ASSERT_TRUE(r.erreur.has_value()) << c.attendu;
        EXPECT_EQ(r.erreur->message.rfind(c.attendu, 0), 0u) << r.erreur->message;
    }
}

TEST(TraceErreursMessages, CeQuiPrecedeLaFauteResteDecode)
{
    const std::vector<uint8_t> octets = Octets(UnCanal().PAD(0).Nom(0, "N"));
    const ResultatTrace r = DecoderTrace(octets.data(), octets.size());
    ASSERT_TRUE(r.erreur.has_value());
    ASSERT_EQ(r.arbres.canaux.size(), 1u);
    EXPECT_EQ(r.arbres.canaux[0].pads.size(), 1u);
}

}  // namespace
