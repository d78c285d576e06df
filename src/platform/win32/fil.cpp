// The calling thread: its identifier, its sleep, its turn on the processor,
// and the clock of its waits.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

namespace {

// The performance counter's frequency is fixed at boot: read once. Two
// threads that both read it store the same value.
std::atomic<uint64_t> frequence{0};

uint64_t Frequence()
{
    uint64_t f = frequence.load(std::memory_order_relaxed);
    if (f == 0) {
        LARGE_INTEGER lue;
        QueryPerformanceFrequency(&lue);
        f = static_cast<uint64_t>(lue.QuadPart);
        frequence.store(f, std::memory_order_relaxed);
    }
    return f;
}

// The system's slot for the thread's word (MotDuFil), taken at the first
// setting: a library that never journals never takes one. Given back at
// unload (LibererMotDuFil), so that loads without end take none for good.
INIT_ONCE slotPris = INIT_ONCE_STATIC_INIT;
std::atomic<DWORD> slot{TLS_OUT_OF_INDEXES};

BOOL CALLBACK PrendreSlot(INIT_ONCE *, void *, void **)
{
    slot.store(TlsAlloc());
    return TRUE;
}

}  // namespace

void *PlateformeWin32::MotDuFil()
{
    const DWORD s = slot.load();
    return s == TLS_OUT_OF_INDEXES ? nullptr : TlsGetValue(s);
}

void PlateformeWin32::FixerMotDuFil(void *mot)
{
    InitOnceExecuteOnce(&slotPris, PrendreSlot, nullptr, nullptr);
    const DWORD s = slot.load();
    if (s != TLS_OUT_OF_INDEXES)
        TlsSetValue(s, mot);
}

// At unload, when no call runs.
void LibererMotDuFil()
{
    const DWORD s = slot.exchange(TLS_OUT_OF_INDEXES);
    if (s != TLS_OUT_OF_INDEXES)
        TlsFree(s);
    InitOnceInitialize(&slotPris);
}

void PlateformeWin32::Dormir(uint32_t ms)
{
    Sleep(ms);
}

void PlateformeWin32::Ceder()
{
    SwitchToThread();
}

// The performance counter: monotonic and finer than a microsecond on every
// Windows since XP, where GetTickCount64 moves by 10 to 16 ms.
uint64_t PlateformeWin32::InstantNs()
{
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    const uint64_t f = Frequence();
    const uint64_t n = static_cast<uint64_t>(c.QuadPart);
    // In two parts, so that the product never overflows 64 bits.
    return n / f * 1000000000u + n % f * 1000000000u / f;
}

uint32_t PlateformeWin32::IdentifiantFil()
{
    return GetCurrentThreadId();
}

}  // namespace mirdo::win32
