// The trace timers of the Win32 build: thread timers of SetTimer, whose
// ticks come as WM_TIMER when the thread that started them dispatches its
// messages (and which only that thread can stop).
//
// SetTimer calls a TIMERPROC, not our callback: one static trampoline finds
// the callback of the timer that ticked in a small table. The table is plain
// data under a slim lock, so that it needs no construction nor destruction
// and is usable at any moment of the library's life.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

namespace {

struct Minuterie {
    UINT_PTR id;  // 0: a free slot
    RappelTimer rappel;
};

// A few timers are plenty: the library runs one trace timer.
constexpr int MINUTERIES = 8;

SRWLOCK verrou = SRWLOCK_INIT;
Minuterie minuteries[MINUTERIES];

RappelTimer Rappel(UINT_PTR id)
{
    RappelTimer rappel = nullptr;
    AcquireSRWLockShared(&verrou);
    for (const Minuterie &m : minuteries)
        if (m.id == id)
            rappel = m.rappel;
    ReleaseSRWLockShared(&verrou);
    return rappel;
}

// Stores (id, rappel) in the slot holding `ancien`; false when there is none.
bool Remplacer(UINT_PTR ancien, UINT_PTR id, RappelTimer rappel)
{
    bool trouve = false;
    AcquireSRWLockExclusive(&verrou);
    for (Minuterie &m : minuteries) {
        if (m.id == ancien) {
            m = Minuterie{id, rappel};
            trouve = true;
            break;
        }
    }
    ReleaseSRWLockExclusive(&verrou);
    return trouve;
}

VOID CALLBACK Trampoline(HWND, UINT, UINT_PTR id, DWORD)
{
    // Called outside the lock: the callback may start or stop timers.
    if (RappelTimer rappel = Rappel(id))
        rappel();
}

}  // namespace

uint32_t PlateformeWin32::DemarrerTimer(RappelTimer rappel)
{
    if (rappel == nullptr)
        return 0;
    const UINT_PTR id = SetTimer(nullptr, 0, 1000, Trampoline);
    if (id == 0)
        return 0;
    if (!Remplacer(0, id, rappel)) {
        KillTimer(nullptr, id);  // the table is full
        return 0;
    }
    return static_cast<uint32_t>(id);
}

bool PlateformeWin32::ArreterTimer(uint32_t id)
{
    if (id == 0 || !KillTimer(nullptr, id))
        return false;
    Remplacer(id, 0, nullptr);
    return true;
}

}  // namespace mirdo::win32
