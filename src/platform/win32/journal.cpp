// What the call journal needs of the system: its variable, a file that
// every thread and process appends whole lines to, and the clocks.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

namespace {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr uint64_t DEBUT_1970 = 116444736000000000ull;

// The turns of this process's threads at the journal's end (Ajouter).
SRWLOCK verrouAjouts = SRWLOCK_INIT;

}  // namespace

uint32_t PlateformeWin32::LireVariable(const char *nom, char *tampon, uint32_t taille)
{
    if (taille == 0)
        return 0;
    // Answers the length without terminator, or the room needed when it
    // does not fit, or 0 when the variable is not set.
    const DWORD longueur = GetEnvironmentVariableA(nom, tampon, taille);
    if (longueur == 0 || longueur >= taille) {
        tampon[0] = '\0';
        return 0;
    }
    return longueur;
}

PoigneeAjout PlateformeWin32::OuvrirAjout(const char *chemin)
{
    // Appending only (FILE_APPEND_DATA without FILE_WRITE_DATA): each write
    // goes at the end as it is then. Shared with every other writer and
    // reader of the file.
    // Reading too where it is allowed: LockFileEx (Ajouter) asks for it.
    const DWORD partage = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = CreateFileA(chemin, FILE_APPEND_DATA | FILE_READ_DATA, partage, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        h = CreateFileA(chemin, FILE_APPEND_DATA, partage, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<PoigneeAjout>(h);
}

bool PlateformeWin32::Ajouter(PoigneeAjout fichier, const void *octets, size_t taille)
{
    if (fichier == 0)
        return false;
    HANDLE h = reinterpret_cast<HANDLE>(fichier);
    // The system puts an append at the end in one step, but wine does not
    // (it looks for the end, then writes there): two threads' lines overlap.
    // The writers take turns, the threads of this process on a lock, the
    // processes on the file's last byte range, which no write ever reaches.
    AcquireSRWLockExclusive(&verrouAjouts);
    OVERLAPPED zone{};
    zone.Offset = MAXDWORD;
    zone.OffsetHigh = MAXDWORD;
    const bool verrouille = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &zone) != 0;
    DWORD ecrits = 0;
    const bool ecrit = WriteFile(h, octets, static_cast<DWORD>(taille), &ecrits, nullptr) != 0;
    if (verrouille)
        UnlockFileEx(h, 0, 1, 0, &zone);
    ReleaseSRWLockExclusive(&verrouAjouts);
    return ecrit && ecrits == taille;
}

void PlateformeWin32::FermerAjout(PoigneeAjout fichier)
{
    if (fichier != 0)
        CloseHandle(reinterpret_cast<HANDLE>(fichier));
}

uint32_t PlateformeWin32::IdentifiantProcessus()
{
    return GetCurrentProcessId();
}

uint64_t PlateformeWin32::HeureMicrosecondes()
{
    FILETIME f;
    GetSystemTimeAsFileTime(&f);
    const uint64_t intervalles = (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    return intervalles < DEBUT_1970 ? 0 : (intervalles - DEBUT_1970) / 10u;
}

}  // namespace mirdo::win32
