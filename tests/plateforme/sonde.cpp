// The write probe: writable areas pass, read-only, unmapped and wrapping
// areas do not, whichever means answers: the caller's stack, the cache of
// the loaded objects' static data, or the kernel (natively: the add of 0 to
// a word, the write advice, or the copies when the kernel refuses those).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#include <linux/filter.h>
#include <linux/futex.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "pilote_test_controle.h"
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
    ~Pages()
    {
        Supprimer();
    }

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

    char *Base() const
    {
        return base_;
    }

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
    ASSERT_FALSE(NonInscriptible(adresse, 1));  // what the probe sets up once per thread is done
    pages.Supprimer();
    const bool refusee = NonInscriptible(adresse, 1);
#ifndef _WIN32
    // Any mapping may take the freed page meanwhile (the sanitizers'
    // allocators do); the probe is then right to find it writable.
    if (!refusee && msync(adresse, 1, MS_ASYNC) == 0)
        GTEST_SKIP() << "another mapping took the freed page";
#endif
    EXPECT_TRUE(refusee);
    EXPECT_TRUE(NonInscriptible(nullptr, 1));
}

TEST(PlateformeSonde, ZoneQuiFaitLeTourDeLEspace)
{
    char pile[16] = {};
    // From a writable byte past the end of the address space and round.
    EXPECT_TRUE(NonInscriptible(pile, SIZE_MAX));
    EXPECT_TRUE(NonInscriptible(reinterpret_cast<const void *>(UINTPTR_MAX - 7), 16));
}

// Static data: the program's own writable data passes; what the loader made
// read-only once relocated (a table of pointers, in PT_GNU_RELRO) and an
// area that runs from static data past its segment do not.
char donneesStatiques[256];
const char *const tableRelocalisee[] = {"un", "deux", "trois"};

TEST(PlateformeSonde, DonneesStatiques)
{
    EXPECT_FALSE(NonInscriptible(donneesStatiques, sizeof donneesStatiques));
    EXPECT_FALSE(NonInscriptible(donneesStatiques + 100, 1));
    EXPECT_TRUE(NonInscriptible(tableRelocalisee, sizeof tableRelocalisee));
    EXPECT_TRUE(NonInscriptible(donneesStatiques, SIZE_MAX / 4));
}

#ifndef _WIN32
// The last writable byte of a loaded object's data, 0 when none is loaded.
struct SegmentCherche {
    const char *nom;
    uintptr_t octet = 0;
};

int ChercherSegment(dl_phdr_info *info, size_t, void *donnees)
{
    auto *cherche = static_cast<SegmentCherche *>(donnees);
    if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, cherche->nom) == nullptr)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &p = info->dlpi_phdr[i];
        if (p.p_type == PT_LOAD && (p.p_flags & PF_W) != 0)
            cherche->octet = info->dlpi_addr + p.p_vaddr + p.p_memsz - 1;
    }
    return 1;
}

uintptr_t DernierOctetEcrivable(const char *nom)
{
    SegmentCherche cherche{nom};
    dl_iterate_phdr(ChercherSegment, &cherche);
    return cherche.octet;
}

// An unloaded object's address made ours again, unwritable: after the unload
// any mapping may take the addresses (the sanitizers' allocators do), and the
// probe is then right to find them writable. Holding the page with no access
// (never replacing a mapping) makes the question sound; false when another
// mapping took the page first, and the address then tells nothing.
class PageRetenue {
public:
    explicit PageRetenue(uintptr_t octet)
        : page_(reinterpret_cast<void *>(octet & ~(Pages::TaillePage() - 1)))
    {
        void *obtenue = mmap(page_, Pages::TaillePage(), PROT_NONE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        retenue_ = obtenue == page_;
        if (obtenue != MAP_FAILED && !retenue_)
            munmap(obtenue, Pages::TaillePage());  // a kernel without the flag put it elsewhere
    }
    ~PageRetenue()
    {
        if (retenue_)
            munmap(page_, Pages::TaillePage());
    }
    bool Retenue() const { return retenue_; }

private:
    void *page_;
    bool retenue_ = false;
};

// The cache of static data follows the loader: an object's data passes
// while it is loaded, and its addresses do not once it is unloaded.
TEST(PlateformeSonde, DonneesDUnObjetDecharge)
{
    void *objet = dlopen(mirdo::test::CheminPilote("pilote_simule").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(objet, nullptr) << dlerror();
    const uintptr_t octet = DernierOctetEcrivable("pilote_simule");
    ASSERT_NE(octet, 0u);
    EXPECT_FALSE(NonInscriptible(reinterpret_cast<const void *>(octet), 1));
    ASSERT_EQ(dlclose(objet), 0);
    ASSERT_EQ(DernierOctetEcrivable("pilote_simule"), 0u) << "the driver stayed loaded";
    PageRetenue retenue(octet);
    if (!retenue.Retenue())
        GTEST_SKIP() << "another mapping took the unloaded object's page";
    EXPECT_TRUE(NonInscriptible(reinterpret_cast<const void *>(octet), 1));
}

// Probes of static data on several threads while another loads and unloads
// an object, which rebuilds the cache under them: every answer stays right.
TEST(PlateformeSonde, DonneesStatiquesPendantDesChargements)
{
    std::atomic<bool> fini{false};
    std::atomic<int> fausses{0};
    int prises = 0;  // cycles whose unloaded page another mapping took first
    std::vector<std::thread> sondeurs;
    for (int f = 0; f < 3; ++f)
        sondeurs.emplace_back([&] {
            while (!fini.load()) {
                fausses += NonInscriptible(donneesStatiques, sizeof donneesStatiques) ? 1 : 0;
                fausses += NonInscriptible(tableRelocalisee, sizeof tableRelocalisee) ? 0 : 1;
            }
        });
    const std::string chemin = mirdo::test::CheminPilote("pilote_simule");
    for (int cycle = 0; cycle < 100; ++cycle) {
        void *objet = dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(objet, nullptr) << dlerror();
        const uintptr_t octet = DernierOctetEcrivable("pilote_simule");
        fausses += NonInscriptible(reinterpret_cast<const void *>(octet), 1) ? 1 : 0;
        dlclose(objet);
        PageRetenue retenue(octet);
        if (retenue.Retenue())
            fausses += NonInscriptible(reinterpret_cast<const void *>(octet), 1) ? 0 : 1;
        else
            ++prises;
    }
    fini = true;
    for (std::thread &f : sondeurs)
        f.join();
    EXPECT_EQ(fausses.load(), 0);
    EXPECT_LT(prises, 100) << "no unloaded page was ever held: the unload went unchecked";
}

// A forked child probes as its parent did: its own stack, static data and
// the kernel's answers about its own pages.
TEST(PlateformeSonde, UnEnfantSondeCommeSonParent)
{
    ASSERT_FALSE(NonInscriptible(donneesStatiques, 1));  // the cache is built
    const pid_t pid = fork();
    if (pid == 0) {
        char pile[64] = {};
        std::vector<char> tas(64);
        Pages lectureSeule(1);
        const bool justes =
            lectureSeule.LectureSeule(0, 1) && !NonInscriptible(pile, sizeof pile) &&
            !NonInscriptible(donneesStatiques, sizeof donneesStatiques) &&
            NonInscriptible(tableRelocalisee, sizeof tableRelocalisee) &&
            !NonInscriptible(tas.data(), tas.size()) && NonInscriptible(lectureSeule.Base(), 1);
        _exit(justes ? 0 : 1);
    }
    int statut = -1;
    ASSERT_EQ(waitpid(pid, &statut, 0), pid);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
}

// The kernel's means refused by a seccomp filter: the add of 0
// (FUTEX_WAKE_OP) and the write advice (MADV_POPULATE_WRITE), and with
// `copies` process_vm_readv too. Only those: the sanitizers' runtimes use
// madvise and futex otherwise.
bool RefuserLesMoyens(bool copies)
{
    constexpr uint32_t NUMERO = offsetof(seccomp_data, nr);
    constexpr uint32_t ARGUMENT_1 = offsetof(seccomp_data, args) + sizeof(uint64_t);
    constexpr uint32_t ARGUMENT_2 = offsetof(seccomp_data, args) + 2 * sizeof(uint64_t);
    // Jumps are counted from the next instruction: 8 allows, 9 refuses.
    sock_filter filtre[] = {
        /* 0 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, NUMERO),
        /* 1 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_madvise, 0, 2),
        /* 2 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ARGUMENT_2),
        /* 3 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 23 /* MADV_POPULATE_WRITE */, 5, 4),
        /* 4 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_futex, 0, 2),
        /* 5 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ARGUMENT_1),
        /* 6 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, FUTEX_WAKE_OP_PRIVATE, 2, 1),
        /* 7 */
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_process_vm_readv,
                 static_cast<uint8_t>(copies ? 1 : 0), 0),
        /* 8 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        /* 9 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
    };
    sock_fprog programme{static_cast<unsigned short>(sizeof filtre / sizeof filtre[0]), filtre};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &programme) == 0;
}

// The answers of the probe on areas only the kernel can judge, in a child
// whose kernel refuses some means: 0 when each is `refusee`'s.
int SondeDansUnEnfant(bool copies, bool refusee)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (!RefuserLesMoyens(copies))
            _exit(3);
        std::vector<char> tas(3 * Pages::TaillePage());
        Pages lectureSeule(3), supprimee(1);
        // The heap first: what the probe sets up once is then done, and the
        // freed page is looked at at once. A mapping made meanwhile (the
        // sanitizers' runtimes map their own tables at any time) may still
        // take it, as the next mapping down the address space: the probe is
        // then right to find it writable.
        const bool tasJuste =
            !NonInscriptible(tas.data(), 1) && !NonInscriptible(tas.data(), tas.size());
        char *absente = supprimee.Base();
        supprimee.Supprimer();
        const bool absenteJuste =
            NonInscriptible(absente, 1) == refusee || (refusee && msync(absente, 1, MS_ASYNC) == 0);
        const bool justes =
            tasJuste && absenteJuste && lectureSeule.Base() != nullptr &&
            lectureSeule.LectureSeule(1, 1) &&
            NonInscriptible(lectureSeule.Base() + Pages::TaillePage(), 1) == refusee &&
            NonInscriptible(lectureSeule.Base(), size_t{1} << 30) == refusee &&
            !NonInscriptible(lectureSeule.Base(), Pages::TaillePage());
        _exit(justes ? 0 : 1);
    }
    int statut = -1;
    waitpid(pid, &statut, 0);
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

// Where the kernel refuses the add of 0 and the advice, the copies answer
// the same; where it refuses the copies too, the area is trusted.
TEST(PlateformeSonde, QuandLeNoyauRefuseSesMoyens)
{
    EXPECT_EQ(SondeDansUnEnfant(false, true), 0);
    EXPECT_EQ(SondeDansUnEnfant(true, false), 0);
}
#endif

}  // namespace
