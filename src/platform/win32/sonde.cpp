// The write probe of the Win32 build: IsBadWritePtr itself.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

bool PlateformeWin32::EstNonInscriptible(const void *adresse, size_t taille)
{
    if (taille == 0)
        return false;
    // An area running past the end of the address space is refused here
    // rather than left to the probe's page walk.
    const uintptr_t debut = reinterpret_cast<uintptr_t>(adresse);
    if (debut + (taille - 1) < debut)
        return true;
    return IsBadWritePtr(const_cast<void *>(adresse), taille) != FALSE;
}

bool PlateformeWin32::ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre)
{
    for (size_t i = 0; i < nombre; ++i)
        if (EstNonInscriptible(zones[i].adresse, zones[i].taille))
            return true;
    return false;
}

}  // namespace mirdo::win32
