// Our drivers as the library meets them: the nine names, and the version
// ProIdentify reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pilote_test_controle.h"

namespace {

using mirdo::test::Bibliotheque;
using mirdo::test::CheminPilote;
using mirdo::test::EntreesPilote;
using mirdo::test::PiloteTestControle;

// Loads the built drivers as shared libraries and checks what they export and which version they
// report. The first test looks up each name of this list, the second the test drivers' control
// commands, and the last two read the version through Version. A driver's entry points are
// resolved from a loaded Bibliotheque, which therefore has to outlive their use.
const char *const NOMS[] = {
    "ProInit",      "ProTermin",         "ProGetStatus",          "ProIdentify",
    "ProExchange",  "ProSetExclusivity", "ProReleaseExclusivity", "ProConnect",
    "ProDisconnect"};

// Returns the four version bytes that ProIdentify writes, taken by length since no terminator is
// required. The caller must make sure that ProIdentify was resolved. The checks are EXPECT ones
// because an ASSERT cannot be used in a function that returns a value.
std::string Version(const EntreesPilote &pilote)
{
    // One byte more than the area: it keeps its 0xEE unless the driver writes too far.
    uint8_t zone[MIRDO_TAILLE_IDENTIFICATION + 1];
    std::memset(zone, 0xEE, sizeof zone);
    EXPECT_EQ(pilote.ProIdentify(zone), 0);
    EXPECT_EQ(zone[MIRDO_TAILLE_IDENTIFICATION], 0xEE) << "written past the area";
    return std::string(reinterpret_cast<char *>(zone) + MIRDO_POSITION_VERSION, 4);
}

TEST(PilotePoints, ExportentLesNeufNomsSaufLIncompletProGetStatus)
{
    struct Cas {
        const char *pilote;
        bool avecGetStatus;
    };
    for (const Cas &cas :
         {Cas{"pilote_test", true}, Cas{"pilote_simule", true}, Cas{"pilote_incomplet", false}}) {
        SCOPED_TRACE(cas.pilote);
        Bibliotheque fichier(CheminPilote(cas.pilote));
        ASSERT_TRUE(fichier.Chargee());
        for (const char *nom : NOMS) {
            // For pilote_incomplet only ProGetStatus is expected to be missing. The comparison
            // works both ways, so exporting that name there would fail as well.
            bool attendu = cas.avecGetStatus || std::strcmp(nom, "ProGetStatus") != 0;
            EXPECT_EQ(fichier.Symbole(nom) != nullptr, attendu) << nom;
        }
    }
}

TEST(PilotePoints, LesPilotesDeTestExportentLeursCommandes)
{
    for (const char *pilote : {"pilote_test", "pilote_incomplet"}) {
        PiloteTestControle controle(CheminPilote(pilote));
        EXPECT_TRUE(controle.Pret()) << pilote;
    }
}

TEST(PilotePoints, ProIdentifyDonneLaVersionDuPilote)
{
    struct Cas {
        const char *pilote;
        const char *version;
    };
    for (const Cas &cas : {Cas{"pilote_test", "T001"}, Cas{"pilote_incomplet", "T001"},
                           Cas{"pilote_simule", "S100"}}) {
        Bibliotheque fichier(CheminPilote(cas.pilote));
        EntreesPilote pilote(fichier);
        // Stops the test before Version calls through a null pointer.
        ASSERT_NE(pilote.ProIdentify, nullptr) << cas.pilote;
        EXPECT_EQ(Version(pilote), cas.version) << cas.pilote;
    }
}

TEST(PilotePoints, LaVersionDuPiloteDeTestSeRegle)
{
    PiloteTestControle controle;
    ASSERT_TRUE(controle.Pret());
    // Resolved from the library that controle itself holds, so the version set below is the one
    // this ProIdentify reports.
    EntreesPilote pilote(controle.Fichier());
    controle.FixerVersion("X9Y8");
    EXPECT_EQ(Version(pilote), "X9Y8");
    // The reset must bring back the default version and not keep the last one set.
    controle.Reinitialiser();
    EXPECT_EQ(Version(pilote), PILOTE_TEST_VERSION_DEFAUT);
}

}  // namespace
