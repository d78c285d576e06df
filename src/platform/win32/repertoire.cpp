// The Windows directory: the directory of mirdo.ini and of the drivers.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

uint32_t PlateformeWin32::RepertoireWindows(char *tampon, uint32_t taille)
{
    // The frame builds its paths in MAX_PATH bytes: the directory, the
    // separator it appends when missing, the file name and a terminator.
    char repertoire[MAX_PATH];
    const UINT longueur = GetWindowsDirectoryA(repertoire, MAX_PATH);
    if (longueur == 0 || longueur >= MAX_PATH)
        return 0;
    const UINT separateur = repertoire[longueur - 1] == '\\' ? 0 : 1;
    if (longueur + separateur + 1 > MAX_PATH || longueur + 1 > taille)
        return 0;
    std::memcpy(tampon, repertoire, longueur + 1);
    return longueur;
}

char PlateformeWin32::Separateur()
{
    return '\\';
}

// 32-bit Windows keeps the description's rule: a driver is in the Windows
// directory or nowhere. The 64-bit library, which shares the Windows
// directory and its mirdo.ini with the 32-bit one, finds its own drivers
// next in the system folder of 64-bit libraries (System32 as a 64-bit
// process sees it), where the installer's drop-in puts them beside it; the
// 32-bit drivers of the Windows directory are not its own.
uint32_t PlateformeWin32::RepertoirePilotesInstalles(char *tampon, uint32_t taille)
{
#if defined(_WIN64)
    char repertoire[MAX_PATH];
    const UINT longueur = GetSystemDirectoryA(repertoire, MAX_PATH);
    if (longueur == 0 || longueur >= MAX_PATH - 1)
        return 0;
    const UINT separateur = repertoire[longueur - 1] == '\\' ? 0 : 1;
    if (longueur + separateur + 1 > taille)
        return 0;
    std::memcpy(tampon, repertoire, longueur);
    if (separateur != 0)
        tampon[longueur] = '\\';
    tampon[longueur + separateur] = '\0';
    return longueur + separateur;
#else
    (void)tampon;
    (void)taille;
    return 0;
#endif
}

}  // namespace mirdo::win32
