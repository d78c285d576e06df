// The platform of the Win32 build: its one instance.
#include "platform/platform.h"
#include "platform/win32/plateforme_win32.h"

namespace mirdo {

namespace {

// Never destroyed by the C++ runtime, so that whatever order the process
// detach and the static destructors run in, the detach finds the platform
// whole.
union Immortelle {
    Immortelle() : plateforme() {}
    ~Immortelle() {}
    win32::PlateformeWin32 plateforme;
};

}  // namespace

Plateforme &PlateformeSysteme()
{
    static Immortelle instance;
    return instance.plateforme;
}

// The Win32 layer holds nothing else the system does not release with the
// process: the threads' word's slot is not released when the module is, nor
// the 64-bit build's table of block keys.
void LibererRessourcesSysteme()
{
    win32::ViderBlocs();
    win32::LibererMotDuFil();
}

}  // namespace mirdo
