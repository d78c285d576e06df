// A file replaced whole: written under a new name of its directory, then
// moved over the old one, so that no reader ever sees a part of it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

namespace {

constexpr int ESSAIS_NOM = 16;

volatile LONG compteurNoms = 0;

bool NomNeuf(const char *chemin, char *nom)
{
    const char *barre = std::strrchr(chemin, '\\');
    const char *oblique = std::strrchr(chemin, '/');
    if (oblique != nullptr && (barre == nullptr || oblique > barre))
        barre = oblique;
    const size_t repertoire = barre != nullptr ? static_cast<size_t>(barre - chemin) + 1 : 0;
    if (repertoire + 24 >= MAX_PATH)
        return false;
    std::memcpy(nom, chemin, repertoire);
    const unsigned numero = static_cast<unsigned>(InterlockedIncrement(&compteurNoms)) & 0xFFFF;
    std::snprintf(nom + repertoire, MAX_PATH - repertoire, "~mirdo%08lx%04x.tmp",
                  static_cast<unsigned long>(GetCurrentProcessId()), numero);
    return true;
}

// CREATE_NEW never opens what is already there, a link included.
HANDLE CreerNeuf(const char *chemin, char *nom)
{
    for (int essai = 0; essai < ESSAIS_NOM; ++essai) {
        if (!NomNeuf(chemin, nom))
            return INVALID_HANDLE_VALUE;
        HANDLE h = CreateFileA(nom, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return h;
    }
    return INVALID_HANDLE_VALUE;
}

bool EcrireTout(HANDLE h, const uint8_t *octets, size_t taille)
{
    while (taille > 0) {
        const DWORD morceau = taille > 0x10000000 ? 0x10000000 : static_cast<DWORD>(taille);
        DWORD ecrits = 0;
        if (!WriteFile(h, octets, morceau, &ecrits, nullptr) || ecrits == 0)
            return false;
        octets += ecrits;
        taille -= ecrits;
    }
    return true;
}

bool Identite(HANDLE h, IdentiteFichier &identite)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info))
        return false;
    identite.volume = info.dwVolumeSerialNumber;
    identite.numero = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identite.taille = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // No modification time: the system may set it only when the written
    // file is closed, after this look. The file number is enough here: NTFS
    // numbers carry a sequence that changes when a number is reused.
    identite.modification = 0;
    return true;
}

}  // namespace

bool PlateformeWin32::RemplacerFichier(const char *chemin, const void *octets, size_t taille,
                                       IdentiteFichier &identite)
{
    char nom[MAX_PATH];
    HANDLE h = CreerNeuf(chemin, nom);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    IdentiteFichier ecrit{};
    bool bon = EcrireTout(h, static_cast<const uint8_t *>(octets), taille) && Identite(h, ecrit);
    bon = CloseHandle(h) && bon;
    bon = bon && MoveFileExA(nom, chemin, MOVEFILE_REPLACE_EXISTING);
    if (!bon) {
        DeleteFileA(nom);
        return false;
    }
    identite = ecrit;
    return true;
}

bool PlateformeWin32::SupprimerFichierEcrit(const char *chemin, const IdentiteFichier &identite)
{
    // The file is opened once, its identity compared and the deletion asked
    // for on that same handle: what is deleted is what was compared. A
    // reparse point is opened itself, not followed.
    HANDLE h = CreateFileA(chemin, DELETE | FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    IdentiteFichier present{};
    bool supprime = false;
    if (Identite(h, present) && present == identite) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        supprime = SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(h);
    return supprime;
}

}  // namespace mirdo::win32
