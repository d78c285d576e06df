// EcritContexte and LitContexte through the exported calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mirdo.h"
#include "mirdo_enregistrements.h"
#include "platform/platform.h"
#include "services_essai.h"

namespace mirdo::test {
namespace {

class Contexte : public ServicesEssai {
protected:
    void SetUp() override
    {
        ServicesEssai::SetUp();
        Demarrer();
        ASSERT_EQ(Ouvrir("A", "LECT1", &a), CR_OK);
        // AUX1 is an alias of the reader that LECT1 names, so b is another application's session
        // on the same reader as a.
        ASSERT_EQ(Ouvrir("B", "AUX1", &b), CR_OK);
    }
    uint16_t Ecrire(uint32_t type, uint16_t session, const std::string &octets)
    {
        // The bytes are copied to writable memory because the library refuses a buffer it cannot
        // write to, even for a call that reads from it. An empty string is sent as a null pointer
        // with size 0.
        std::vector<char> copie(octets.begin(), octets.end());
        uint16_t n = static_cast<uint16_t>(copie.size());
        return EcritContexte(type, session, copie.empty() ? nullptr : copie.data(), &n);
    }
    uint16_t Lire(uint32_t type, uint16_t session, std::string &octets, uint16_t place = 100)
    {
        // One byte more than announced, so that the pointer stays valid even for a room of 0. That
        // extra byte is left out of the result.
        std::vector<char> zone(place + 1, '#');
        // The size goes in as the room available and comes back as the size of the context.
        taille = place;
        uint16_t statut = LitContexte(type, session, zone.data(), &taille);
        octets.assign(zone.data(), zone.size() - 1);
        return statut;
    }
    uint16_t a = 0, b = 0, taille = 0;
};

TEST_F(Contexte, RemplacementEtLectureDeSession)
{
    ASSERT_EQ(Ecrire(1, a, "0123456789"), CR_OK);
    ASSERT_EQ(Ecrire(1, a, "ABCD"), CR_OK);
    EXPECT_EQ(inst.plateforme().BlocsVivants(), 1);  // the 10-byte block is gone
    std::string lu;
    ASSERT_EQ(Lire(1, a, lu), CR_OK);
    EXPECT_EQ(taille, 4);
    EXPECT_EQ(lu.substr(0, 4), "ABCD");
    // Only the four stored bytes are written; the rest of the buffer keeps its filling.
    EXPECT_EQ(lu.substr(4), std::string(96, '#'));
    ASSERT_EQ(Lire(1, a, lu), CR_OK);  // reading leaves it stored
    ASSERT_EQ(Ecrire(1, a, "0123456789"), CR_OK);
    // With no room at all, the call fails but answers the size needed, 10, so that a caller can
    // come back with a large enough buffer.
    EXPECT_EQ(Lire(1, a, lu, 0), CR_TAILLE);
    EXPECT_EQ(taille, 10);
    EXPECT_EQ(lu, "");
    EXPECT_EQ(Lire(1, b, lu), CR_AUCUNE_DONNEE);
    // When nothing is stored, the size is left as the caller gave it.
    EXPECT_EQ(taille, 100);
}

TEST_F(Contexte, ArgumentsRefusesAvantToutAllocation)
{
    uint16_t zero = 0, dix = 10;
    char zone[10] = {};
    static const char lectureSeule[10] = "constant";
    EXPECT_EQ(EcritContexte(1, a, zone, &zero), CR_TAILLE);
    EXPECT_EQ(EcritContexte(1, a, nullptr, &dix), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(EcritContexte(1, a, zone, nullptr), CR_PARAMETRE_INVALIDE);
    // Read-only memory answers CR_TAILLE here, where LireVersion answers CR_PARAMETRE_INVALIDE.
    // The same holds for LitContexte below.
    EXPECT_EQ(EcritContexte(1, a, const_cast<char *>(lectureSeule), &dix), CR_TAILLE);
    EXPECT_EQ(EcritContexte(1, 99, zone, &dix), CR_SESSION_INCONNUE);
    // Both the type and the session are wrong: the session is the one reported, so it is checked
    // first. With a valid session, type 3 gives CR_PARAMETRE_INVALIDE.
    EXPECT_EQ(EcritContexte(3, 99, zone, &dix), CR_SESSION_INCONNUE);
    EXPECT_EQ(LitContexte(1, a, const_cast<char *>(lectureSeule), &dix), CR_TAILLE);
    EXPECT_EQ(LitContexte(1, a, nullptr, &dix), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(LitContexte(1, 99, zone, &dix), CR_SESSION_INCONNUE);
    EXPECT_EQ(inst.plateforme().BlocsVivants(), 0);
    ASSERT_EQ(Ecrire(1, a, "garde"), CR_OK);
    EXPECT_EQ(Ecrire(3, a, "autre"), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(LitContexte(3, a, zone, &dix), CR_PARAMETRE_INVALIDE);
    EXPECT_EQ(inst.plateforme().BlocsVivants(), 1);
    std::string lu;
    ASSERT_EQ(Lire(1, a, lu), CR_OK);
    EXPECT_EQ(lu.substr(0, 5), "garde");
}

TEST_F(Contexte, BlocImpossibleGardeLAncien)
{
    ASSERT_EQ(Ecrire(1, a, "ancien"), CR_OK);
    // Makes the next block request fail. The old context must survive, which means that the new
    // block is obtained before the old one is released.
    inst.plateforme().EchouerBloc(1);
    EXPECT_EQ(Ecrire(1, a, "nouveau"), CR_ECHEC);
    std::string lu;
    ASSERT_EQ(Lire(1, a, lu), CR_OK);
    EXPECT_EQ(lu.substr(0, 6), "ancien");
}

TEST_F(Contexte, ContexteDeLecteurSousExclusivite)
{
    EXPECT_EQ(Ecrire(2, a, "lecteur"), CR_EXCLUSIVITE_INVALIDE);  // no exclusivity at all
    uint16_t x = 0;
    // The text is the session number and the level of the exclusivity. One taken on the PAD also
    // covers the LADs under it, so it is enough for the reader's context.
    ASSERT_EQ(Debut(std::to_string(a) + ":2", &x), CR_OK);  // the PAD, not the LAD
    ASSERT_EQ(Ecrire(2, a, "lecteur"), CR_OK);
    std::string lu;
    EXPECT_EQ(Lire(2, b, lu), CR_EXCLUSIVITE_INVALIDE);  // same reader, no exclusivity
    EXPECT_EQ(inst.plateforme().BlocsVivants(), 1);
    // It outlives the exclusivity and the session that wrote it.
    ASSERT_EQ(FinExclusivite(x), CR_OK);
    ASSERT_EQ(Fermer(a), CR_OK);
    // The context belongs to the reader and not to its writer: b reads what a wrote once it has
    // its own exclusivity.
    ASSERT_EQ(Debut(std::to_string(b) + ":3", &x), CR_OK);
    ASSERT_EQ(Lire(2, b, lu), CR_OK);
    EXPECT_EQ(lu.substr(0, 7), "lecteur");
    EXPECT_EQ(taille, 7);
}

TEST_F(Contexte, ExclusiviteQuiNeCouvrePasLeLecteur)
{
    uint16_t c = 0, x = 0;
    ASSERT_EQ(Ouvrir("A", "LECT3", &c), CR_OK);
    ASSERT_EQ(Debut(std::to_string(c) + ":3", &x), CR_OK);  // A's number, on LECT3 only
    // The same application does hold an exclusivity, but on another reader. It must cover the
    // reader of the session used, and the refusal comes before any block is made.
    EXPECT_EQ(Ecrire(2, a, "x"), CR_EXCLUSIVITE_INVALIDE);
    EXPECT_EQ(inst.plateforme().BlocsVivants(), 0);
}

// The 4-byte hContexte the records hand out names the block the context
// went into: a handle (32-bit Windows) or a key of our own (64-bit Windows,
// Linux), which the platform finds again; never a cut handle. The session's
// and the LAD's, through usDump and the context calls.
TEST_F(Contexte, LaCleDesEnregistrementsRetrouveLeBloc)
{
    uint16_t x = 0;
    ASSERT_EQ(Debut(std::to_string(a) + ":3", &x), CR_OK);
    ASSERT_EQ(Ecrire(1, a, "session"), CR_OK);
    ASSERT_EQ(Ecrire(2, a, "lecteur"), CR_OK);
    // Tree 1 holds the sessions and tree 2 the channels. A record carries no kind here, so its
    // size tells it apart and the position says where its key lies. Both contents are 7 characters
    // long, as the comparisons below expect.
    const struct {
        uint32_t arbre;
        uint16_t taille;
        uint16_t position;
        const char *contenu;
    } cas[] = {{1, MIRDO_ENR_SESSION_TAILLE, MIRDO_ENR_SESSION_H_CONTEXTE, "session"},
               {2, MIRDO_ENR_LAD_TAILLE, MIRDO_ENR_LAD_H_CONTEXTE, "lecteur"}};
    for (const auto &c : cas) {
        uint32_t cle = 0;
        uint8_t enr[MIRDO_ENR_TAILLE_MAX];
        // usDump moves the rank on to the next record and sets it to 0 after the last. The search
        // stops at the first record with a key that is not zero.
        for (uint16_t rang = 1; rang != 0 && cle == 0;) {
            // The size is set again on each turn because usDump replaces it with the size of the
            // record it wrote.
            uint16_t lg = sizeof enr;
            ASSERT_EQ(usDump(c.arbre, a, &rang, &lg, enr), CR_OK);
            if (lg == c.taille)
                cle = MIRDO_LIRE32(enr, c.position);
        }
        ASSERT_NE(cle, 0u) << c.contenu;
        const void *bloc = PlateformeSysteme().BlocVerrouiller(cle);
        ASSERT_NE(bloc, nullptr) << c.contenu;
        EXPECT_EQ(std::memcmp(bloc, c.contenu, 7), 0) << c.contenu;
        // The lock taken just above is given back before LitContexte needs the same block.
        PlateformeSysteme().BlocDeverrouiller(cle);
        std::string lu;
        ASSERT_EQ(Lire(c.arbre, a, lu), CR_OK);
        EXPECT_EQ(lu.substr(0, 7), c.contenu);
    }
}

TEST_F(Contexte, FermerLaSessionLibereSonContexte)
{
    ASSERT_EQ(Ecrire(1, a, "ctx"), CR_OK);
    ASSERT_EQ(Fermer(a), CR_OK);
    // The block must go with the session. Its number becomes unknown, so the read below is refused
    // for the session and not for lack of data.
    EXPECT_EQ(inst.plateforme().BlocsVivants(), 0);
    std::string lu;
    EXPECT_EQ(Lire(1, a, lu), CR_SESSION_INCONNUE);
}

}  // namespace
}  // namespace mirdo::test
