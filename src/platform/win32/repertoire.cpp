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

}  // namespace mirdo::win32
