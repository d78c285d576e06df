// Work memory and global memory blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/table_cles.h"

namespace {

using mirdo::BLOC_MOBILE;
using mirdo::BLOC_ZERO;
using mirdo::PlateformeSysteme;
using mirdo::PoigneeBloc;

TEST(PlateformeMemoire, AlloueDeLaMemoireEcrivable)
{
    auto *bloc = static_cast<unsigned char *>(PlateformeSysteme().Allouer(1000));
    ASSERT_NE(bloc, nullptr);
    std::memset(bloc, 0x5A, 1000);
    EXPECT_EQ(bloc[999], 0x5A);
    PlateformeSysteme().Liberer(bloc);
    PlateformeSysteme().Liberer(nullptr);
}

TEST(PlateformeBlocs, BlocMobileAZeroGardeSonContenu)
{
    mirdo::Plateforme &p = PlateformeSysteme();
    const PoigneeBloc bloc = p.BlocAllouer(BLOC_ZERO | BLOC_MOBILE, 4096);
    ASSERT_NE(bloc, 0u);
    auto *octets = static_cast<unsigned char *>(p.BlocVerrouiller(bloc));
    ASSERT_NE(octets, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(octets, octets + 4096),
              std::vector<unsigned char>(4096, 0));
    std::memset(octets, 0xA5, 4096);
    p.BlocDeverrouiller(bloc);

    octets = static_cast<unsigned char *>(p.BlocVerrouiller(bloc));
    ASSERT_NE(octets, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(octets, octets + 4096),
              std::vector<unsigned char>(4096, 0xA5));
    p.BlocDeverrouiller(bloc);
    p.BlocLiberer(bloc);
}

TEST(PlateformeBlocs, ChaqueBlocASaPoigneeEtSonAdresse)
{
    mirdo::Plateforme &p = PlateformeSysteme();
    std::vector<PoigneeBloc> blocs;
    std::set<PoigneeBloc> poignees;
    std::set<void *> adresses;
    for (int i = 0; i < 200; ++i) {
        const PoigneeBloc bloc = p.BlocAllouer(BLOC_ZERO | BLOC_MOBILE, 16);
        ASSERT_NE(bloc, 0u);
        blocs.push_back(bloc);
        poignees.insert(bloc);
        void *adresse = p.BlocVerrouiller(bloc);
        adresses.insert(adresse);
        std::memcpy(adresse, &i, sizeof i);
        p.BlocDeverrouiller(bloc);
    }
    EXPECT_EQ(poignees.size(), blocs.size());
    EXPECT_EQ(adresses.size(), blocs.size());
    for (int i = 0; i < 200; ++i) {
        int lu = -1;
        std::memcpy(&lu, p.BlocVerrouiller(blocs[i]), sizeof lu);
        p.BlocDeverrouiller(blocs[i]);
        EXPECT_EQ(lu, i);
        p.BlocLiberer(blocs[i]);
    }
}

TEST(PlateformeBlocs, PoigneeNulle)
{
    mirdo::Plateforme &p = PlateformeSysteme();
    EXPECT_EQ(p.BlocVerrouiller(0), nullptr);
    p.BlocDeverrouiller(0);
    p.BlocLiberer(0);
}

#ifndef _WIN32
// Windows' own answer for a handle it never gave, or already freed, is its
// business; ours is null, even once the slot serves another block.
TEST(PlateformeBlocs, PoigneeInconnue)
{
    mirdo::Plateforme &p = PlateformeSysteme();
    const PoigneeBloc liberee = p.BlocAllouer(BLOC_ZERO | BLOC_MOBILE, 16);
    ASSERT_NE(liberee, 0u);
    p.BlocLiberer(liberee);
    EXPECT_EQ(p.BlocVerrouiller(liberee), nullptr);
    p.BlocLiberer(liberee);  // ignored

    const PoigneeBloc suivante = p.BlocAllouer(BLOC_ZERO | BLOC_MOBILE, 16);
    ASSERT_NE(suivante, 0u);
    EXPECT_NE(suivante, liberee);
    EXPECT_EQ(p.BlocVerrouiller(liberee), nullptr);
    EXPECT_NE(p.BlocVerrouiller(suivante), nullptr);
    p.BlocDeverrouiller(suivante);
    EXPECT_EQ(p.BlocVerrouiller(0x000FFFFFu), nullptr);
    p.BlocLiberer(suivante);
}
#endif

TEST(PlateformeBlocs, FilsConcurrents)
{
    std::vector<int> fautes(4, 0);
    std::vector<std::thread> fils;
    for (int f = 0; f < 4; ++f) {
        fils.emplace_back([&fautes, f] {
            mirdo::Plateforme &p = PlateformeSysteme();
            for (int i = 0; i < 500; ++i) {
                const PoigneeBloc bloc = p.BlocAllouer(BLOC_ZERO | BLOC_MOBILE, 64);
                auto *octets = static_cast<unsigned char *>(p.BlocVerrouiller(bloc));
                if (bloc == 0 || octets == nullptr || octets[63] != 0) {
                    ++fautes[f];
                    continue;
                }
                octets[63] = static_cast<unsigned char>(f + 1);
                p.BlocDeverrouiller(bloc);
                fautes[f] += static_cast<unsigned char *>(p.BlocVerrouiller(bloc))[63] != f + 1;
                p.BlocDeverrouiller(bloc);
                p.BlocLiberer(bloc);
            }
        });
    }
    for (std::thread &t : fils)
        t.join();
    EXPECT_EQ(fautes, std::vector<int>(4, 0));
}

// The table of keys the platform hands out where a block's handle does not
// fit the records' 4 bytes: a value of any width (a handle above 4 GiB, as a
// 64-bit system may give) comes back from its key; keys are never 0 and all
// differ (two handles of the same low 32 bits are two blocks); a freed key is not taken for the
// next value of its slot; the table gives its memory back only when empty.
TEST(TableCles, UneValeurDeToutesLesLargeursRevientDeSaCle)
{
    const uintptr_t haut = sizeof(void *) == 8 ? static_cast<uintptr_t>(0x00007FF012345678ull)
                                               : static_cast<uintptr_t>(0xF0123456u);
    const std::vector<uintptr_t> valeurs = {
        1,         0xFFFFFFFFu,   haut,
        haut + 16, ~uintptr_t{0}, (haut & 0xFFFFFFFFu) | (uintptr_t{1} << (sizeof(void *) * 4))};
    mirdo::TableCles table;
    std::vector<uint32_t> cles;
    for (uintptr_t v : valeurs) {
        const uint32_t cle = table.Ajouter(reinterpret_cast<void *>(v));
        ASSERT_NE(cle, 0u);
        cles.push_back(cle);
    }
    EXPECT_EQ(std::set<uint32_t>(cles.begin(), cles.end()).size(), valeurs.size());
    for (size_t i = 0; i < valeurs.size(); ++i)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(table.Trouver(cles[i])), valeurs[i]);
    EXPECT_EQ(table.Trouver(0), nullptr);
    EXPECT_EQ(table.Nombre(), valeurs.size());
}

TEST(TableCles, UneCleRetireeNeDesigneJamaisLaSuivante)
{
    mirdo::TableCles table;
    int a = 0, b = 0;
    const uint32_t cleA = table.Ajouter(&a);
    EXPECT_FALSE(table.Vider());  // a key still held keeps the table
    EXPECT_EQ(table.Retirer(cleA), &a);
    EXPECT_EQ(table.Retirer(cleA), nullptr);  // twice: nothing
    EXPECT_EQ(table.Trouver(cleA), nullptr);
    const uint32_t cleB = table.Ajouter(&b);  // the same slot, the next generation
    EXPECT_NE(cleB, cleA);
    EXPECT_EQ(cleB & 0xFFFFFu, cleA & 0xFFFFFu);
    EXPECT_EQ(table.Trouver(cleA), nullptr);
    EXPECT_EQ(table.Trouver(cleB), &b);
    EXPECT_EQ(table.Trouver(cleB + 1), nullptr);  // a slot never used
    EXPECT_EQ(table.Retirer(cleB), &b);
    EXPECT_TRUE(table.Vider());
    EXPECT_EQ(table.Nombre(), 0u);
}

}  // namespace
