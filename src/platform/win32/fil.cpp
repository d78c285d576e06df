// The calling thread: its identifier and its sleep.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

void PlateformeWin32::Dormir(uint32_t ms)
{
    Sleep(ms);
}

uint32_t PlateformeWin32::IdentifiantFil()
{
    return GetCurrentThreadId();
}

}  // namespace mirdo::win32
