// Whether a path names a regular file of a disk.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cerrno>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

namespace {

// The errno of a path that does not open, as the C library would give it; 0
// for a directory, which opens on POSIX and is refused here for what it is.
int ErreurOuverture(const char *chemin, DWORD erreur)
{
    switch (erreur) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED: {
        const DWORD attributs = GetFileAttributesA(chemin);
        return attributs != INVALID_FILE_ATTRIBUTES && (attributs & FILE_ATTRIBUTE_DIRECTORY) != 0
                   ? 0
                   : EACCES;
    }
    case ERROR_SHARING_VIOLATION: return EBUSY;
    default: return EIO;
    }
}

}  // namespace

bool PlateformeWin32::EstFichierOrdinaire(const char *chemin)
{
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open; a pipe
    // or a device does, and is told apart by its type.
    HANDLE h =
        CreateFileA(chemin, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = ErreurOuverture(chemin, GetLastError());
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool ordinaire = GetFileType(h) == FILE_TYPE_DISK &&
                           GetFileInformationByHandle(h, &info) &&
                           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(h);
    return ordinaire;
}

}  // namespace mirdo::win32
