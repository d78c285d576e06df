// Spoiled trace files, many of them and always the same ones (fixed seed):
// the decoder never crashes, every fault names an offset inside the file with
// a message, and whatever decodes renders.
#include <gtest/gtest.h>

#include <random>

#include "fabrique_trace.h"
#include "mirdo/rendu/decodage_trace.h"
#include "mirdo/rendu/rendu_json.h"
#include "mirdo/rendu/rendu_texte.h"
#include "store/enregistrements.h"

using namespace mirdo;
using namespace mirdo::outils;
using mirdo::essais::FabriqueTrace;

namespace {

// Every kind, several of each level, every exchange state, binary bytes.
FabriqueTrace FichierRiche()
{
    // No call names a parent, so the order of the twenty entries alone places a record under
    // another: LAD 5 follows PAD(1), and LAD 6 follows PAD(2) of channel 3. AUTRE has no session
    // and channel 2 no PAD, so empty levels are covered too.
    FabriqueTrace f;
    f.Application("APPLI", 1).Session(1, "LECT1", 1, 0x1000, 8).Session(2, "LECT2");
    f.Application("AUTRE").Application("TROISIEME").Session(3, "LECT3");
    f.Canal(1, "1", 1, 7, "MODE=ECHO", 0, 2).PAD(0).LAD(3).Nom(0, "LECT1").Nom(1, "AUX1");
    f.LAD(4, 0, 0x2000, 4, 2).Nom(0, "LECT2").PAD(1).LAD(5, 0, 0, 0, 1);
    // The explicit length 3 keeps the text whole: built from a plain literal, the string would
    // stop at its leading zero byte.
    f.Canal(2, "COM2", 2, 9, std::string("\x00\x01\xff", 3), 1).Canal(3, "3", 1, 7, "");
    f.PAD(2).LAD(6).Nom(0, "LECT3");
    return f;
}

::testing::AssertionResult Tient(const std::vector<uint8_t> &octets)
{
    // A fault and a decoded tree both pass here, so this check suits any bytes. It fails only on a
    // fault whose offset lies outside the input or is absent from its message, or on an empty
    // rendering.
    const ResultatTrace r = DecoderTrace(octets.data(), octets.size());
    if (r.erreur) {
        if (r.erreur->position >= octets.size())
            return ::testing::AssertionFailure()
                   << "offset " << r.erreur->position << " beyond " << octets.size() << " bytes";
        if (r.erreur->message.find(DecrirePosition(r.erreur->position)) == std::string::npos)
            return ::testing::AssertionFailure() << "no offset in: " << r.erreur->message;
        return ::testing::AssertionSuccess();
    }
    if (RendreTexte(r.arbres).empty() || RendreJson(r.arbres).empty())
        return ::testing::AssertionFailure() << "empty rendering";
    return ::testing::AssertionSuccess();
}

TEST(TraceMutations, ChaqueTroncatureCoupeLEntreeOuElleTombe)
{
    const FabriqueTrace f = FichierRiche();
    const std::vector<uint8_t> complet = f.Octets();
    size_t entree = 0;  // the entry that holds byte n-1, or the last complete one
    for (size_t n = 0; n <= complet.size(); ++n) {
        // Moves on only once n is past the next marker. When n equals that marker's offset, entree
        // still names the entry that has just been completed.
        while (entree + 1 < f.entrees.size() && f.Position(entree + 1) < n)
            ++entree;
        // The prefix is a copy of its own, so the bytes after the cut are not there for the
        // decoder to find.
        const std::vector<uint8_t> prefixe(complet.begin(), complet.begin() + n);
        const ResultatTrace r = DecoderTrace(prefixe.data(), prefixe.size());
        // A cut between two entries leaves a shorter but whole file, and so does the empty one.
        // For the last entry this asks for Position(entrees.size()), which has to be the file's
        // total size.
        const bool frontiere = n == 0 || f.Position(entree + 1) == n;
        if (frontiere) {
            // The streamed text is evaluated only when the expectation fails, that is when erreur
            // holds a value.
            EXPECT_FALSE(r.erreur.has_value()) << "cut at " << n << ": " << r.erreur->message;
        } else {
            ASSERT_TRUE(r.erreur.has_value()) << "cut at " << n;
            EXPECT_EQ(r.erreur->defaut, Defaut::EntreeTronquee) << r.erreur->message;
            EXPECT_EQ(r.erreur->position, f.Position(entree)) << "cut at " << n;
        }
    }
}

TEST(TraceMutations, ChaqueBitRetourne)
{
    const std::vector<uint8_t> complet = FichierRiche().Octets();
    size_t fautes = 0;
    for (size_t i = 0; i < complet.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            // A fresh copy for each flip, so exactly one bit differs from the good file.
            std::vector<uint8_t> o = complet;
            o[i] = static_cast<uint8_t>(o[i] ^ (1u << bit));
            ASSERT_TRUE(Tient(o)) << "byte " << i << " bit " << bit;
            const ResultatTrace r = DecoderTrace(o.data(), o.size());
            fautes += r.erreur ? 1 : 0;
        }
    }
    // Each marker flip alone is a fault: the decoder does see the damage.
    EXPECT_GE(fautes, 8 * FichierRiche().entrees.size());
}

TEST(TraceMutations, OctetsAuHasard)
{
    // The raw generator output is used with % rather than a standard distribution, since the
    // standard fixes the sequence of mt19937 but not the algorithm of its distributions.
    std::mt19937 hasard(20240601u);
    for (int essai = 0; essai < 3000; ++essai) {
        std::vector<uint8_t> o(hasard() % 400);
        for (uint8_t &octet : o)
            octet = static_cast<uint8_t>(hasard());
        // Every other try opens with the marker of a kind from 1 to 6, so that the decoder gets
        // beyond the first byte.
        if (!o.empty() && essai % 2 == 0)
            o[0] = static_cast<uint8_t>(MarqueurGenre(static_cast<uint16_t>(1 + hasard() % 6)));
        ASSERT_TRUE(Tient(o)) << "try " << essai;
    }
}

TEST(TraceMutations, EntreesMelangeesEtAbimees)
{
    const FabriqueTrace riche = FichierRiche();
    std::mt19937 hasard(7u);
    for (int essai = 0; essai < 3000; ++essai) {
        FabriqueTrace f;
        const unsigned nombre = hasard() % 16;
        // Whole entries are drawn with repetition, up to 15 of them, so a name may come before any
        // LAD or a session before any application.
        for (unsigned k = 0; k < nombre; ++k)
            f.entrees.push_back(riche.entrees[hasard() % riche.entrees.size()]);
        std::vector<uint8_t> o = f.Octets();
        // Zero, one or two bytes are overwritten; a drawn value may equal the old one, which
        // leaves that byte as it was.
        for (unsigned degats = hasard() % 3; degats > 0 && !o.empty(); --degats)
            o[hasard() % o.size()] = static_cast<uint8_t>(hasard());
        // About one file in four is also cut, always to less than its full size and possibly to
        // nothing.
        if (!o.empty() && hasard() % 4 == 0)
            o.resize(hasard() % o.size());
        ASSERT_TRUE(Tient(o)) << "try " << essai;
    }
}

}  // namespace
