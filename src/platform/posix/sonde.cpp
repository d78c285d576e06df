// The equivalent of IsBadWritePtr: can this process write every byte of an
// area?
//
// Windows' probe writes a byte of each page back onto itself under an
// exception handler. Here each area is looked at in turn, the cheapest way
// that can answer first:
// 1. An area lying wholly in the calling thread's own stack, between the
//    probe's frame and the stack's top, is known writable: that part of the
//    stack holds the frames of the calls now running, the caller's among
//    them, and a thread's stack is mapped for reading and writing (its guard
//    page lies below its lowest address, not above the running frames). The
//    bounds are asked once per thread; the probe's frame must itself lie
//    inside them, so a caller running on a stack of its own making (a
//    coroutine) goes on to the next test. A forked child's one thread is a
//    copy of the forking thread, on the same stack at the same addresses,
//    so the bounds it inherits stay true.
// 2. An area lying wholly in the writable static data of a loaded object is
//    known writable (donnees_statiques.cpp): most C clients keep their
//    buffers there.
// 3. Otherwise the kernel is asked, by the cheapest means it offers:
//    - an area of one page: an atomic add of 0 to a word of it
//      (FUTEX_WAKE_OP), which needs the page writable and changes no byte;
//    - a longer one: madvise(MADV_POPULATE_WRITE), one call per 256 KiB
//      (Linux 5.14 and later), which fails on a page that is not mapped or
//      not writable and writes nothing;
//    - where the kernel lacks or refuses those (an old kernel, a seccomp
//      filter): the former probe, process_vm_readv from this process into
//      itself, which reads one byte of each page and writes it back in
//      place, one call for up to PAGES_PAR_APPEL pages of all the areas.
//      When the kernel refuses that too, the area is trusted.
// No file is read (parsing /proc/self/maps costs some 80 µs) and no signal
// handler is installed. The kernel's answers stop at the first page that
// fails: a huge length from a valid start is refused there, and no page is
// written past it (docs/decisions.md says what a kernel before 6.9 may
// prefault past a hole).
#include <linux/futex.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/posix/donnees_statiques.h"
#include "platform/posix/plateforme_posix.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older headers lack the name
#endif

namespace mirdo::posix {

namespace {

// 64 pages per system call: 1 KiB of stack for the one-byte copies, 256 KiB
// of area, more than any area an exchange passes.
constexpr size_t PAGES_PAR_APPEL = 64;

struct BornesPile {
    uintptr_t bas = 0;
    uintptr_t haut = 0;
    bool lues = false;
};

// In the static TLS block (24 bytes of glibc's reserve for libraries loaded
// later): the library is loaded with dlopen, and a dynamic block would stay
// named in each thread's table of blocks after dlclose, where LeakSanitizer's
// scan at exit reads it.
__attribute__((tls_model("initial-exec"))) thread_local BornesPile bornesPile;

const BornesPile &PileDuFil()
{
    BornesPile &b = bornesPile;
    if (b.lues)
        return b;
    b.lues = true;
    pthread_attr_t attributs;
    if (pthread_getattr_np(pthread_self(), &attributs) != 0)
        return b;
    void *adresse = nullptr;
    size_t taille = 0;
    if (pthread_attr_getstack(&attributs, &adresse, &taille) == 0) {
        b.bas = reinterpret_cast<uintptr_t>(adresse);
        b.haut = b.bas + taille;
    }
    pthread_attr_destroy(&attributs);
    return b;
}

// True when [debut, fin] lies in the running part of this thread's stack.
__attribute__((noinline)) bool DansLesCadresEnCours(uintptr_t debut, uintptr_t fin)
{
    const BornesPile &pile = PileDuFil();
    const uintptr_t ici = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return pile.bas <= ici && ici < pile.haut && ici <= debut && fin < pile.haut;
}

uintptr_t TaillePage()
{
    static const uintptr_t taille = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return taille;
}

// What the kernel said of an area.
enum class Reponse { INSCRIPTIBLE, NON_INSCRIPTIBLE, REFUSEE };

// The process id, kept so that a probe is one system call; forgotten in a
// forked child, whose id differs (probing with the parent's would copy the
// parent's bytes into the child).
std::atomic<pid_t> pidConnu{0};

void OublierPid()
{
    pidConnu.store(0, std::memory_order_relaxed);
}

pid_t Processus()
{
    static const int inscrit = pthread_atfork(nullptr, nullptr, OublierPid);
    (void)inscrit;
    pid_t pid = pidConnu.load(std::memory_order_relaxed);
    if (pid == 0) {
        pid = getpid();
        pidConnu.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

// Copies onto themselves `n` one-byte areas.
Reponse Recopier(iovec *octets, size_t n)
{
    const ssize_t copies = process_vm_readv(Processus(), octets, n, octets, n, 0);
    if (copies >= 0)
        return static_cast<size_t>(copies) == n ? Reponse::INSCRIPTIBLE : Reponse::NON_INSCRIPTIBLE;
    // EFAULT is the answer for an unusable page.
    return errno == EPERM || errno == ENOSYS ? Reponse::REFUSEE : Reponse::NON_INSCRIPTIBLE;
}

// The former probe's one-byte copies, for every area left to the kernel,
// sent in batches of PAGES_PAR_APPEL.
class Lot {
public:
    // Adds one byte of each page of [debut, fin], up to the first batch
    // that fails. A page already in the batch is not probed twice: the
    // message and the response of an exchange often share one.
    void AjouterZone(uintptr_t debut, uintptr_t fin)
    {
        const uintptr_t page = TaillePage();
        uintptr_t octet = debut;
        for (uintptr_t numero = debut / page; numero <= fin / page && !Echec();
             octet = ++numero * page)
            Ajouter(octet, numero);
    }
    // Sends what is left; the answer for every page added.
    Reponse Envoyer()
    {
        if (n_ > 0 && reponse_ != Reponse::NON_INSCRIPTIBLE) {
            const Reponse r = Recopier(octets_, n_);
            if (r != Reponse::INSCRIPTIBLE)
                reponse_ = r;
        }
        n_ = 0;
        return reponse_;
    }
    bool Echec() const { return reponse_ == Reponse::NON_INSCRIPTIBLE; }

private:
    void Ajouter(uintptr_t octet, uintptr_t numeroPage)
    {
        for (size_t i = 0; i < n_; ++i)
            if (pages_[i] == numeroPage)
                return;
        pages_[n_] = numeroPage;
        octets_[n_++] = iovec{reinterpret_cast<void *>(octet), 1};
        if (n_ == PAGES_PAR_APPEL)
            Envoyer();
    }

    iovec octets_[PAGES_PAR_APPEL];
    uintptr_t pages_[PAGES_PAR_APPEL];
    size_t n_ = 0;
    Reponse reponse_ = Reponse::INSCRIPTIBLE;
};

// Whether the kernel offers a means, learnt at its first refusal: a kernel
// before 5.14 answers EINVAL to the advice, a seccomp filter EPERM or ENOSYS.
struct Moyen {
    std::atomic<bool> refuse{false};
};
Moyen ajoutNul, populate;

// A word nobody waits on, the wake-up side of FUTEX_WAKE_OP.
uint32_t motSansAttente = 0;

// The add of 0 to the word. The comparison decides whether waiters on the
// word are woken: true only when it held 0xFFFFF800 (the 12-bit argument,
// sign-extended), and then at most one waiter wakes, which a futex waiter
// takes as the spurious wake-up it must always expect.
const int OP_AJOUT_NUL = FUTEX_OP(FUTEX_OP_ADD, 0, FUTEX_OP_CMP_EQ, -2048);

// One page: the kernel adds 0, atomically, to the aligned word that holds
// `octet` (FUTEX_WAKE_OP), which needs the page writable, faults it in as a
// write would, and changes no byte, not even one another thread writes at
// that instant. About twice a bare system call.
Reponse AjouterZero(uintptr_t octet)
{
    auto *mot = reinterpret_cast<uint32_t *>(octet & ~uintptr_t{3});
    if (syscall(SYS_futex, &motSansAttente, FUTEX_WAKE_OP_PRIVATE, 0, 0, mot, OP_AJOUT_NUL) >= 0)
        return Reponse::INSCRIPTIBLE;
    if (errno == EFAULT)
        return Reponse::NON_INSCRIPTIBLE;
    ajoutNul.refuse.store(true, std::memory_order_relaxed);
    return Reponse::REFUSEE;
}

// The pages of [debut, fin] made ready for writing, 256 KiB per call, up to
// the first that fails: madvise(MADV_POPULATE_WRITE). Every failure but a
// refusal of the advice itself means a page that cannot be written:
// unmapped (ENOMEM), not writable or not a page the kernel can fault
// (EINVAL), a write that would fault (EFAULT), a poisoned page. The advice
// unknown (EINVAL before 5.14) is told by a first call on a page of ours.
Reponse Preparer(uintptr_t debut, uintptr_t fin)
{
    const uintptr_t page = TaillePage();
    static const bool connu = [page] {
        void *nous = reinterpret_cast<void *>(reinterpret_cast<uintptr_t>(&populate) & ~(page - 1));
        return madvise(nous, page, MADV_POPULATE_WRITE) == 0;
    }();
    if (!connu) {
        populate.refuse.store(true, std::memory_order_relaxed);
        return Reponse::REFUSEE;
    }
    const uintptr_t derniere = fin & ~(page - 1);
    for (uintptr_t p = debut & ~(page - 1);;) {
        const uintptr_t reste = (derniere - p) / page + 1;
        const uintptr_t pages = reste < PAGES_PAR_APPEL ? reste : PAGES_PAR_APPEL;
        if (madvise(reinterpret_cast<void *>(p), pages * page, MADV_POPULATE_WRITE) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EPERM && errno != ENOSYS)
                return Reponse::NON_INSCRIPTIBLE;
            populate.refuse.store(true, std::memory_order_relaxed);
            return Reponse::REFUSEE;
        }
        if (pages == reste)
            return Reponse::INSCRIPTIBLE;
        p += pages * page;
    }
}

// One probe's areas left to the kernel.
class Sondage {
public:
    // Answers for [debut, fin] by the cheapest means the kernel offers: the
    // add of 0 for an area of one page, the advice for a longer one; else
    // the area joins the batch of copies, sent at the end.
    bool NonInscriptible(uintptr_t debut, uintptr_t fin)
    {
        const uintptr_t page = TaillePage();
        const uintptr_t premiere = debut / page;
        if (premiere == fin / page) {
            if (premiere == pageVue_)
                return false;  // the message and the response often share one
            if (!ajoutNul.refuse.load(std::memory_order_relaxed)) {
                const Reponse r = AjouterZero(debut);
                if (r == Reponse::INSCRIPTIBLE)
                    pageVue_ = premiere;
                if (r != Reponse::REFUSEE)
                    return r == Reponse::NON_INSCRIPTIBLE;
            }
        }
        if (!populate.refuse.load(std::memory_order_relaxed)) {
            const Reponse r = Preparer(debut, fin);
            if (r != Reponse::REFUSEE)
                return r == Reponse::NON_INSCRIPTIBLE;
        }
        lot_.AjouterZone(debut, fin);
        return lot_.Echec();
    }

    // The batch's answer. A kernel that refuses even the copies leaves
    // nothing to probe with: the areas are trusted, so that exchanges still
    // run; a faulty caller then faults as it would with any POSIX library.
    bool LotNonInscriptible() { return lot_.Envoyer() == Reponse::NON_INSCRIPTIBLE; }

private:
    Lot lot_;
    uintptr_t pageVue_ = UINTPTR_MAX;  // the last page of one found writable
};

bool ZoneNonInscriptible(const ZoneMemoire &zone, Sondage &sondage)
{
    const uintptr_t debut = reinterpret_cast<uintptr_t>(zone.adresse);
    const uintptr_t fin = debut + (zone.taille - 1);
    if (fin < debut)
        return true;  // wraps around the end of the address space
    if (DansLesCadresEnCours(debut, fin) || DansLesDonneesStatiques(debut, fin))
        return false;
    return sondage.NonInscriptible(debut, fin);
}

}  // namespace

bool PlateformePosix::ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre)
{
    Sondage sondage;
    for (size_t i = 0; i < nombre; ++i)
        if (zones[i].taille != 0 && ZoneNonInscriptible(zones[i], sondage))
            return true;
    return sondage.LotNonInscriptible();
}

bool PlateformePosix::EstNonInscriptible(const void *adresse, size_t taille)
{
    const ZoneMemoire zone{adresse, taille};
    return ZonesNonInscriptibles(&zone, 1);
}

}  // namespace mirdo::posix
