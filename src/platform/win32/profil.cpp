// The profile reads of the Win32 build: the system's own functions.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

uint32_t PlateformeWin32::LireProfilTexte(const char *section, const char *cle, const char *defaut,
                                          char *tampon, uint32_t taille, const char *fichier)
{
    return GetPrivateProfileStringA(section, cle, defaut, tampon, taille, fichier);
}

uint32_t PlateformeWin32::LireProfilEntier(const char *section, const char *cle, int32_t defaut,
                                           const char *fichier)
{
    return GetPrivateProfileIntA(section, cle, defaut, fichier);
}

// The system's profile functions keep nothing between reads, and never fail
// for want of memory in a reader of ours.
void PlateformeWin32::OuvrirLectureProfils() {}

void PlateformeWin32::FermerLectureProfils() {}

uint32_t PlateformeWin32::LecturesProfilEchouees()
{
    return 0;
}

}  // namespace mirdo::win32
