// The POSIX profile reader's index of sections against names forged for a
// weak hash: counted in slots looked at, never in time. (The Windows build
// reads files with the system's profile functions: nothing of ours to test.)
#ifndef _WIN32
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "noms_forges.h"
#include "platform/posix/profil.h"

namespace {

uint64_t FnvSimple(const std::string &nom)
{
    uint64_t h = 14695981039346656037ull;
    for (char c : nom)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// 8,192 sections that plain FNV-1a sends to one slot of the index's 32,768:
// each header would look at half the cluster before it, about 4,096 slots.
// With the hash's bits mixed, about one.
TEST(ProfilIndex, DesNomsForgesRestentAUneCaseChacun)
{
    const std::vector<std::string> noms = mirdo::test::NomsForges(15, 13);
    ASSERT_EQ(noms.size(), 8192u);
    for (const std::string &nom : {noms[1], noms[4000], noms.back()})
        ASSERT_EQ(FnvSimple(nom) & 0x7FFF, FnvSimple(noms[0]) & 0x7FFF) << "not forged: " << nom;
    const mirdo::posix::FichierProfil fichier(mirdo::test::FichierDeSections(noms));
    const uint64_t enTetes = noms.size() + 1;  // with the section of empty name
    EXPECT_LT(fichier.SondagesDesEnTetes(), 2 * enTetes);
    for (const std::string &nom : noms) {
        std::string_view valeur;
        ASSERT_TRUE(fichier.Valeur(nom, "k", valeur)) << nom;
        ASSERT_EQ(valeur, nom);
    }
}

}  // namespace
#endif
