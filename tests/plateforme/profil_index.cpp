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
    const mirdo::posix::FichierProfil *fichier =
        mirdo::posix::FichierProfil::Analyser(mirdo::test::FichierDeSections(noms));
    ASSERT_NE(fichier, nullptr);
    const uint64_t enTetes = noms.size() + 1;  // with the section of empty name
    EXPECT_LT(fichier->SondagesDesEnTetes(), 2 * enTetes);
    for (const std::string &nom : noms) {
        std::string_view valeur;
        ASSERT_TRUE(fichier->Valeur(nom, "k", valeur)) << nom;
        ASSERT_EQ(valeur, nom);
    }
    fichier->Rendre();
}

// Sections of every size around the point where a section's keys go into
// the index of keys as well as along its run (8): each key read back, the
// first of a repeated key winning, a key line without '=' hiding a later
// value, keys of the same name in other sections kept apart. Many sections
// of each size, so that the index grows while they are taken in.
TEST(ProfilIndex, ChaqueCleDeSectionsDeToutesTailles)
{
    const int tailles[] = {1, 7, 8, 9, 10, 17, 300};
    std::string texte;
    for (int t : tailles)
        for (int s = 0; s < 40; ++s) {
            texte += "[S" + std::to_string(t) + "_" + std::to_string(s) + "]\n";
            for (int k = 0; k < t; ++k)
                texte += "k" + std::to_string(k) + "=" + std::to_string(s * 1000 + k) + "\n";
            texte += "K0=repete\nSANS\nsans=cachee\n";
        }
    const mirdo::posix::FichierProfil *fichier = mirdo::posix::FichierProfil::Analyser(texte);
    ASSERT_NE(fichier, nullptr);
    for (int t : tailles)
        for (int s = 0; s < 40; ++s) {
            const std::string section = "s" + std::to_string(t) + "_" + std::to_string(s);
            std::string_view valeur;
            for (int k = 0; k < t; ++k) {
                ASSERT_TRUE(fichier->Valeur(section, "K" + std::to_string(k), valeur))
                    << section << " " << k;
                EXPECT_EQ(valeur, std::to_string(s * 1000 + k)) << section << " " << k;
            }
            EXPECT_FALSE(fichier->Valeur(section, "sans", valeur)) << section;
            EXPECT_FALSE(fichier->Valeur(section, "k" + std::to_string(t), valeur)) << section;
        }
    fichier->Rendre();
}

}  // namespace
#endif
