// The allocation hook: the executable's own malloc family, which the dynamic
// linker binds every module of the process to, forwarding to glibc's.
#include "fautes_allocation.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
// glibc's own entry points. Calling malloc from the hooks would come back to the definitions below
// and recurse without end.
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}

namespace mirdo::test::fautes {

namespace {

std::atomic<uint64_t> compte{0};
std::atomic<uint64_t> rang{0};  // 0: disarmed
std::atomic<bool> echouee{false};
// Armer does not reset it: a leak shows as the difference between two readings.
std::atomic<int64_t> vivantes{0};

// True when this allocation is the one to fail.
bool Echouer()
{
    // fetch_add gives the old value, hence the + 1. Concurrent threads draw distinct ranks, so
    // after Armer(3) only the third allocation matches.
    const uint64_t n = compte.fetch_add(1, std::memory_order_relaxed) + 1;
    const uint64_t r = rang.load(std::memory_order_relaxed);
    if (r == 0 || n != r)
        return false;
    echouee.store(true);
    return true;
}

// A null from glibc itself passes through uncounted.
void *Compter(void *bloc)
{
    if (bloc != nullptr)
        vivantes.fetch_add(1, std::memory_order_relaxed);
    return bloc;
}

}  // namespace

void Armer(uint64_t n)
{
    echouee.store(false);
    // Reset before the new rank is set; otherwise an allocation in between could match that rank
    // against the old count.
    compte.store(0);
    rang.store(n);
}

bool Desarmer()
{
    rang.store(0);
    return echouee.load();
}

uint64_t Comptees()
{
    return compte.load();
}

int64_t Vivantes()
{
    return vivantes.load();
}

}  // namespace mirdo::test::fautes

using namespace mirdo::test::fautes;

extern "C" {

void free(void *bloc);

void *malloc(size_t taille)
{
    if (Echouer()) {
        errno = ENOMEM;
        return nullptr;
    }
    return Compter(__libc_malloc(taille));
}

void *calloc(size_t nombre, size_t taille)
{
    if (Echouer()) {
        errno = ENOMEM;
        return nullptr;
    }
    return Compter(__libc_calloc(nombre, taille));
}

void *realloc(void *bloc, size_t taille)
{
    // Left to malloc before any rank is drawn here, or the allocation would count twice.
    if (bloc == nullptr)
        return malloc(taille);
    // Frees without drawing a rank: this null is not a failure.
    if (taille == 0) {
        free(bloc);
        return nullptr;
    }
    if (Echouer()) {
        errno = ENOMEM;
        return nullptr;  // the block stays as it was
    }
    // No call to Compter: one live block replaces another.
    return __libc_realloc(bloc, taille);
}

void free(void *bloc)
{
    if (bloc == nullptr)
        return;
    vivantes.fetch_sub(1, std::memory_order_relaxed);
    __libc_free(bloc);
}

void *memalign(size_t alignement, size_t taille)
{
    if (Echouer()) {
        errno = ENOMEM;
        return nullptr;
    }
    return Compter(__libc_memalign(alignement, taille));
}

void *aligned_alloc(size_t alignement, size_t taille)
{
    // memalign does the counting, so nothing is added here.
    return memalign(alignement, taille);
}

int posix_memalign(void **bloc, size_t alignement, size_t taille)
{
    void *p = memalign(alignement, taille);
    // The error is the return value, and the caller's pointer stays unwritten.
    if (p == nullptr)
        return ENOMEM;
    *bloc = p;
    return 0;
}

}  // extern "C"
