// Driver libraries of the Win32 build.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

void *PlateformeWin32::ChargerBibliotheque(const char *chemin)
{
    // A missing or damaged driver must come back as a null answer, not as a
    // message box on the client's screen. The error mode is the calling
    // thread's own, and put back, so that the client's is left alone.
    DWORD ancien = 0;
    const BOOL change =
        SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &ancien);
    HMODULE module = LoadLibraryA(chemin);
    // Putting the error mode back must not replace the refusal's reason.
    const DWORD raison = GetLastError();
    if (change)
        SetThreadErrorMode(ancien, nullptr);
    SetLastError(raison);
    return reinterpret_cast<void *>(module);
}

uint32_t PlateformeWin32::DerniereErreurChargement(char *tampon, uint32_t taille)
{
    if (tampon == nullptr || taille == 0)
        return 0;
    const DWORD code = GetLastError();
    tampon[0] = '\0';
    if (code == ERROR_SUCCESS)
        return 0;
    // The whole text first: FormatMessageA writes nothing into an area too
    // small for it.
    char texte[512];
    DWORD longueur = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, code, 0, texte, sizeof texte, nullptr);
    // The system's text ends with a line break and often a full stop.
    while (longueur > 0 && (texte[longueur - 1] == '\n' || texte[longueur - 1] == '\r' ||
                            texte[longueur - 1] == ' ' || texte[longueur - 1] == '.'))
        --longueur;
    // The code too: a message the system lacks still names the cause.
    const int ecrit = std::snprintf(tampon, taille, "%.*s%serror %lu", static_cast<int>(longueur),
                                    texte, longueur == 0 ? "" : ", ",
                                    static_cast<unsigned long>(code));
    if (ecrit < 0)
        return 0;
    return std::min<uint32_t>(static_cast<uint32_t>(ecrit), taille - 1);
}

void *PlateformeWin32::AdresseSymbole(void *bibliotheque, const char *nom)
{
    if (bibliotheque == nullptr)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(bibliotheque), nom));
}

void PlateformeWin32::LibererBibliotheque(void *bibliotheque)
{
    if (bibliotheque != nullptr)
        FreeLibrary(static_cast<HMODULE>(bibliotheque));
}

}  // namespace mirdo::win32
