// The equivalent of IsBadWritePtr: can this process write every byte of an
// area?
//
// Windows' probe writes a byte of each page back onto itself under an
// exception handler. Here the kernel does the same copy for us:
// process_vm_readv from this process into this process reads one byte of
// each page and writes it back in place. The read needs the page mapped and
// readable, the write needs it writable; a page that is not fails the copy
// or stops it short. That is one system call per area of up to
// PAGES_PAR_APPEL pages, with no file read (parsing /proc/self/maps costs
// some 80 µs) and no signal handler. As with Windows' own probe, a thread
// writing that very byte at that very instant may see its write undone.
//
// Before any system call, an area lying wholly in the calling thread's own
// stack, between the probe's frame and the stack's top, is known writable:
// that part of the stack holds the frames of the calls now running, the
// caller's among them, and a thread's stack is mapped for reading and
// writing (its guard page lies below its lowest address, not above the
// running frames). The bounds are asked once per thread; the probe's frame
// must itself lie inside them, so a caller running on a stack of its own
// making (a coroutine) takes the system call. A forked child's one thread is
// a copy of the forking thread, on the same stack at the same addresses, so
// the bounds it inherits stay true. Most exchanges pass areas of the
// caller's stack: for them the probe costs a few comparisons.
//
// The copies stop at the first page that fails: a huge length from a valid
// start is refused at the first unwritable page, and no page past it is
// touched.
#include <pthread.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

namespace {

// 64 one-byte copies fit in 1 KiB of stack and cover 256 KiB, more than any
// area an exchange passes; larger areas take one call per 256 KiB.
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

// Copies onto themselves `n` one-byte areas; false when one of them cannot
// be read or written.
bool Recopier(iovec *octets, size_t n)
{
    const ssize_t copies = process_vm_readv(Processus(), octets, n, octets, n, 0);
    if (copies >= 0)
        return static_cast<size_t>(copies) == n;
    // A kernel that refuses the call to a process on itself (a seccomp
    // filter) leaves nothing to probe with: the area is trusted, so that
    // exchanges still run; a faulty caller then faults as it would with any
    // POSIX library. EFAULT is the answer for an unusable page.
    return errno == EPERM || errno == ENOSYS;
}

// The one-byte copies of a probe, sent in batches of PAGES_PAR_APPEL.
class Lot {
public:
    // A page already in the batch is not probed twice: the message and the
    // response of an exchange often share one.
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
    // Sends what is left; false once any copy of the probe failed.
    bool Envoyer()
    {
        if (n_ > 0 && !Recopier(octets_, n_))
            echec_ = true;
        n_ = 0;
        return !echec_;
    }
    bool Echec() const { return echec_; }

private:
    iovec octets_[PAGES_PAR_APPEL];
    uintptr_t pages_[PAGES_PAR_APPEL];
    size_t n_ = 0;
    bool echec_ = false;
};

// Adds one byte of each page of the area; false when the area wraps around
// the end of the address space.
bool AjouterZone(Lot &lot, const ZoneMemoire &zone)
{
    const uintptr_t debut = reinterpret_cast<uintptr_t>(zone.adresse);
    const uintptr_t fin = debut + (zone.taille - 1);
    if (fin < debut)
        return false;
    if (DansLesCadresEnCours(debut, fin))
        return true;
    // One byte per page is enough: protection is per page.
    const uintptr_t page = TaillePage();
    uintptr_t octet = debut;
    for (uintptr_t numero = debut / page; numero <= fin / page && !lot.Echec(); octet = ++numero * page)
        lot.Ajouter(octet, numero);
    return true;
}

}  // namespace

bool PlateformePosix::ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre)
{
    Lot lot;
    for (size_t i = 0; i < nombre; ++i)
        if (zones[i].taille != 0 && (!AjouterZone(lot, zones[i]) || lot.Echec()))
            return true;
    return !lot.Envoyer();
}

bool PlateformePosix::EstNonInscriptible(const void *adresse, size_t taille)
{
    const ZoneMemoire zone{adresse, taille};
    return ZonesNonInscriptibles(&zone, 1);
}

}  // namespace mirdo::posix
