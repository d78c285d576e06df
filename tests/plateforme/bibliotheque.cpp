// Loading libraries: a system library and its symbols, a missing file, a
// missing symbol, the system's reason for a refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

using mirdo::PlateformeSysteme;

#ifdef _WIN32
constexpr const char *SYSTEME = "kernel32.dll";
constexpr const char *SYMBOLE = "GetCurrentProcessId";
constexpr const char *ABSENTE = "C:\\mirdo-absent\\pilote_absent.dll";
#else
constexpr const char *SYSTEME = "libm.so.6";
constexpr const char *SYMBOLE = "cos";
constexpr const char *ABSENTE = "/mirdo-absent/pilote_absent.so";
#endif

TEST(PlateformeBibliotheque, ChargeUneBibliothequeSysteme)
{
    mirdo::Plateforme &p = PlateformeSysteme();
    void *bibliotheque = p.ChargerBibliotheque(SYSTEME);
    ASSERT_NE(bibliotheque, nullptr);
    EXPECT_NE(p.AdresseSymbole(bibliotheque, SYMBOLE), nullptr);
    EXPECT_EQ(p.AdresseSymbole(bibliotheque, "mirdo_symbole_absent"), nullptr);
    p.LibererBibliotheque(bibliotheque);
}

TEST(PlateformeBibliotheque, FichierAbsent)
{
    EXPECT_EQ(PlateformeSysteme().ChargerBibliotheque(ABSENTE), nullptr);
}

// The system's reason for the refusal, right after it, in a bounded area:
// never empty for a refusal, always terminated, cut when the area is small.
TEST(PlateformeBibliotheque, RaisonDuRefus)
{
    mirdo::Plateforme &p = PlateformeSysteme();
    char raison[512] = "x";
    ASSERT_EQ(p.ChargerBibliotheque(ABSENTE), nullptr);
    const uint32_t longueur = p.DerniereErreurChargement(raison, sizeof raison);
    EXPECT_GT(longueur, 0u);
    EXPECT_EQ(std::strlen(raison), longueur) << raison;
    char court[6];
    ASSERT_EQ(p.ChargerBibliotheque(ABSENTE), nullptr);
    EXPECT_EQ(p.DerniereErreurChargement(court, sizeof court), 5u);
    EXPECT_EQ(std::strlen(court), 5u);
    EXPECT_EQ(std::string(raison).rfind(court, 0), 0u) << raison << " / " << court;
}

}  // namespace
