// Process exit of the Win32 build.
#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

// At ExitProcess the system detaches the drivers (loaded after this DLL)
// before this DLL, and nothing of ours can run before them: the unload runs
// from DllMain's detach, and docs/pilotes.md says what a driver may still
// rely on then.
bool PlateformeWin32::InscrireSortie(RappelSortie)
{
    return false;
}

}  // namespace mirdo::win32
