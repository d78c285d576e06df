// The write probe: writable areas pass, read-only, unmapped and wrapping
// areas do not.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/platform.h"

namespace {

using mirdo::PlateformeSysteme;

bool NonInscriptible(const void *adresse, size_t taille)
{
    return PlateformeSysteme().EstNonInscriptible(adresse, taille);
}

// Pages of our own, writable until made read-only or unmapped.
class Pages {
public:
    explicit Pages(size_t nombre) : taille_(nombre * TaillePage())
    {
#ifdef _WIN32
        base_ = static_cast<char *>(
            VirtualAlloc(nullptr, taille_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
#else
        void *base =
            mmap(nullptr, taille_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = base != MAP_FAILED ? static_cast<char *>(base) : nullptr;
#endif
    }
    ~Pages() { Supprimer(); }

    static size_t TaillePage()
    {
#ifdef _WIN32
        SYSTEM_INFO systeme;
        GetSystemInfo(&systeme);
        return systeme.dwPageSize;
#else
        return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
    }

    char *Base() const { return base_; }

    bool LectureSeule(size_t premiere, size_t nombre)
    {
        char *debut = base_ + premiere * TaillePage();
#ifdef _WIN32
        DWORD ancienne = 0;
        return VirtualProtect(debut, nombre * TaillePage(), PAGE_READONLY, &ancienne) != FALSE;
#else
        return mprotect(debut, nombre * TaillePage(), PROT_READ) == 0;
#endif
    }

    // Gives the pages back: their addresses are then unmapped.
    void Supprimer()
    {
        if (base_ == nullptr)
            return;
#ifdef _WIN32
        VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, taille_);
#endif
        base_ = nullptr;
    }

private:
    size_t taille_;
    char *base_;
};

TEST(PlateformeSonde, PileEtTasInscriptibles)
{
    char pile[64] = {};
    std::vector<char> tas(100000);
    EXPECT_FALSE(NonInscriptible(pile, sizeof pile));
    EXPECT_FALSE(NonInscriptible(pile + 63, 1));
    EXPECT_FALSE(NonInscriptible(tas.data(), tas.size()));
}

TEST(PlateformeSonde, ContenuIntact)
{
    char zone[256];
    for (size_t i = 0; i < sizeof zone; ++i)
        zone[i] = static_cast<char>(i);
    ASSERT_FALSE(NonInscriptible(zone, sizeof zone));
    for (size_t i = 0; i < sizeof zone; ++i)
        ASSERT_EQ(zone[i], static_cast<char>(i));
}

TEST(PlateformeSonde, TailleNulle)
{
    EXPECT_FALSE(NonInscriptible(nullptr, 0));
    EXPECT_FALSE(NonInscriptible("litteral", 0));
}

TEST(PlateformeSonde, LitteralNonInscriptible)
{
    const char *litteral = "une chaine en lecture seule";
    EXPECT_TRUE(NonInscriptible(litteral, 1));
    EXPECT_TRUE(NonInscriptible(litteral, std::strlen(litteral)));
}

TEST(PlateformeSonde, PageEnLectureSeule)
{
    Pages pages(1);
    ASSERT_NE(pages.Base(), nullptr);
    ASSERT_TRUE(pages.LectureSeule(0, 1));
    EXPECT_TRUE(NonInscriptible(pages.Base(), 1));
    EXPECT_TRUE(NonInscriptible(pages.Base() + 100, 16));
}

TEST(PlateformeSonde, ZoneQuiDebordeSurUnePageEnLectureSeule)
{
    Pages pages(2);
    ASSERT_NE(pages.Base(), nullptr);
    ASSERT_TRUE(pages.LectureSeule(1, 1));
    const size_t page = Pages::TaillePage();
    EXPECT_FALSE(NonInscriptible(pages.Base() + page - 16, 16));
    EXPECT_TRUE(NonInscriptible(pages.Base() + page - 16, 17));
}

// The last page of a large area counts as much as the first.
TEST(PlateformeSonde, GrandeZoneDontLaDernierePageEstEnLectureSeule)
{
    constexpr size_t NOMBRE = 300;
    Pages pages(NOMBRE);
    ASSERT_NE(pages.Base(), nullptr);
    ASSERT_TRUE(pages.LectureSeule(NOMBRE - 1, 1));
    const size_t page = Pages::TaillePage();
    EXPECT_FALSE(NonInscriptible(pages.Base(), (NOMBRE - 1) * page));
    EXPECT_TRUE(NonInscriptible(pages.Base(), NOMBRE * page));
    EXPECT_TRUE(NonInscriptible(pages.Base() + 1, (NOMBRE - 1) * page));
}

// A length far beyond the area: the probe answers at the first page it
// cannot write, whatever lies past it.
TEST(PlateformeSonde, LongueurDemesureeRefuseeALaPremierePageInterdite)
{
    Pages pages(3);
    ASSERT_NE(pages.Base(), nullptr);
    ASSERT_TRUE(pages.LectureSeule(1, 1));
    EXPECT_TRUE(NonInscriptible(pages.Base(), size_t{1} << 30));
    EXPECT_TRUE(NonInscriptible(pages.Base() + 2 * Pages::TaillePage() - 1, SIZE_MAX / 2));
    EXPECT_FALSE(NonInscriptible(pages.Base(), Pages::TaillePage()));
}

// Areas of the caller's stack, from frames below the caller and on another
// thread, and one that runs from the stack into unmapped memory.
bool SondeDansUnCadrePlusBas(const char *zone, size_t taille, int profondeur)
{
    volatile char local[64] = {};
    if (profondeur > 0)
        return SondeDansUnCadrePlusBas(zone, taille, profondeur - 1) || local[0] != 0;
    return NonInscriptible(zone, taille);
}

TEST(PlateformeSonde, ZonesDeLaPileDeLAppelant)
{
    char zone[4096] = {};
    EXPECT_FALSE(SondeDansUnCadrePlusBas(zone, sizeof zone, 3));
    EXPECT_FALSE(SondeDansUnCadrePlusBas(zone + 100, 1, 0));
    bool refuseSurUnFil = true;
    std::thread fil([&] {
        char sienne[256] = {};
        refuseSurUnFil = SondeDansUnCadrePlusBas(sienne, sizeof sienne, 2) ||
                         SondeDansUnCadrePlusBas(zone, sizeof zone, 1);
    });
    fil.join();
    EXPECT_FALSE(refuseSurUnFil);
}

TEST(PlateformeSonde, ZoneNonProjetee)
{
    Pages pages(1);
    char *adresse = pages.Base();
    ASSERT_NE(adresse, nullptr);
    pages.Supprimer();
    EXPECT_TRUE(NonInscriptible(adresse, 1));
    EXPECT_TRUE(NonInscriptible(nullptr, 1));
}

TEST(PlateformeSonde, ZoneQuiFaitLeTourDeLEspace)
{
    char pile[16] = {};
    // From a writable byte past the end of the address space and round.
    EXPECT_TRUE(NonInscriptible(pile, SIZE_MAX));
    EXPECT_TRUE(NonInscriptible(reinterpret_cast<const void *>(UINTPTR_MAX - 7), 16));
}

}  // namespace
