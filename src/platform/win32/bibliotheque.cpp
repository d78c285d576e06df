// Driver libraries of the Win32 build.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

namespace {

// This module's width. A load refused for an image of the other width is
// told to DerniereErreurChargement through the thread's last error, as an
// application-defined code (bit 29): the other width in bits 8 to 15, the
// system's own code in the low 8 bits (193, or wine's 2). The system keeps
// it per thread; a variable of ours would need a thread-local slot, which a
// library loaded and unloaded a thousand times must not take.
constexpr unsigned LARGEUR = sizeof(void *) * 8;
constexpr DWORD CODE_LARGEUR = 0x20000000;

DWORD CodeAutreLargeur(unsigned largeur, DWORD raison)
{
    return CODE_LARGEUR | (largeur << 8) | (raison & 0xFF);
}

// The width a PE file is built for, from its header's machine field: 32 for
// i386, 64 for x86-64, 0 when the file is no such image.
unsigned LargeurImage(const char *chemin)
{
    HANDLE fichier = CreateFileA(chemin, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (fichier == INVALID_HANDLE_VALUE)
        return 0;
    unsigned char entete[64], pe[6];
    DWORD lus = 0;
    unsigned largeur = 0;
    if (ReadFile(fichier, entete, sizeof entete, &lus, nullptr) && lus == sizeof entete &&
        entete[0] == 'M' && entete[1] == 'Z') {
        const LONG position = static_cast<LONG>(entete[0x3C] | (entete[0x3D] << 8) |
                                                (entete[0x3E] << 16) | (entete[0x3F] << 24));
        if (SetFilePointer(fichier, position, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
            ReadFile(fichier, pe, sizeof pe, &lus, nullptr) && lus == sizeof pe && pe[0] == 'P' &&
            pe[1] == 'E' && pe[2] == 0 && pe[3] == 0) {
            const unsigned machine = pe[4] | (pe[5] << 8);
            largeur = machine == IMAGE_FILE_MACHINE_I386    ? 32
                      : machine == IMAGE_FILE_MACHINE_AMD64 ? 64
                                                            : 0;
        }
    }
    CloseHandle(fichier);
    return largeur;
}

}  // namespace

void *PlateformeWin32::ChargerBibliotheque(const char *chemin)
{
    // A missing or damaged driver must come back as a null answer, not as a
    // message box on the client's screen. The error mode is the calling
    // thread's own, and put back, so that the client's is left alone.
    DWORD ancien = 0;
    const BOOL change =
        SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &ancien);
    HMODULE module = LoadLibraryA(chemin);
    // Putting the error mode back, or looking at the file, must not replace
    // the refusal's reason.
    const DWORD raison = GetLastError();
    if (change)
        SetThreadErrorMode(ancien, nullptr);
    // Windows answers ERROR_BAD_EXE_FORMAT for an image of the other width;
    // wine, a file that is not found: the file's own header tells.
    DWORD code = raison;
    if (module == nullptr && raison <= 0xFF) {
        const unsigned largeur = LargeurImage(chemin);
        if (largeur != 0 && largeur != LARGEUR)
            code = CodeAutreLargeur(largeur, raison);
    }
    SetLastError(code);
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
    // A driver of the other width: the system's words ("not a valid Win32
    // application") do not say it.
    if ((code & 0xFFFF0000) == CODE_LARGEUR) {
        const int ecrit = std::snprintf(tampon, taille,
                                        "a %lu-bit driver named for the %u-bit "
                                        "library, error %lu",
                                        static_cast<unsigned long>((code >> 8) & 0xFF), LARGEUR,
                                        static_cast<unsigned long>(code & 0xFF));
        return ecrit < 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(ecrit), taille - 1);
    }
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
    const int ecrit =
        std::snprintf(tampon, taille, "%.*s%serror %lu", static_cast<int>(longueur), texte,
                      longueur == 0 ? "" : ", ", static_cast<unsigned long>(code));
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
