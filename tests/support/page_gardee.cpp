/*
 * Maps whole pages in one piece with an extra page behind them that faults on access, so that
 * reading one byte past a text set against the boundary stops the program there. The constructor
 * leaves page_ null unless both the mapping and the protection succeed, and the other members test
 * it before touching memory.
 */
#include "page_gardee.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace mirdo::test {

PageGardee::PageGardee(size_t octets)
{
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    pageSysteme_ = info.dwPageSize;
    // Rounds up to whole pages: with pages of 4096 bytes, 1 gives 4096 and 4097 gives 8192.
    taille_ = (octets + pageSysteme_ - 1) / pageSysteme_ * pageSysteme_;
    void *zone =
        VirtualAlloc(nullptr, taille_ + pageSysteme_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD ancienne = 0;
    if (zone != nullptr && !VirtualProtect(static_cast<char *>(zone) + taille_, pageSysteme_,
                                           PAGE_NOACCESS, &ancienne)) {
        VirtualFree(zone, 0, MEM_RELEASE);
        zone = nullptr;
    }
    page_ = static_cast<char *>(zone);
#else
    pageSysteme_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    taille_ = (octets + pageSysteme_ - 1) / pageSysteme_ * pageSysteme_;
    void *zone = mmap(nullptr, taille_ + pageSysteme_, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (zone == MAP_FAILED)
        return;
    if (mprotect(static_cast<char *>(zone) + taille_, pageSysteme_, PROT_NONE) != 0) {
        munmap(zone, taille_ + pageSysteme_);
        return;
    }
    page_ = static_cast<char *>(zone);
#endif
}

PageGardee::~PageGardee()
{
    if (page_ == nullptr)
        return;
#ifdef _WIN32
    VirtualFree(page_, 0, MEM_RELEASE);
#else
    // The length must cover the guard page too, whereas VirtualFree with MEM_RELEASE demands a
    // size of 0.
    munmap(page_, taille_ + pageSysteme_);
#endif
}

char *PageGardee::TexteEnFin(const std::string &texte)
{
    if (page_ == nullptr || texte.size() > taille_)
        return nullptr;
    // With 4096 readable bytes, a text of 5 starts at offset 4091 and debut[5] is already in the
    // guard page. Texts share this end, so a new one overwrites the last.
    char *debut = page_ + taille_ - texte.size();
    std::memcpy(debut, texte.data(), texte.size());
    return debut;
}

}  // namespace mirdo::test
