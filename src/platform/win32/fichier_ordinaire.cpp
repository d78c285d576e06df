// Whether a path names a regular file of a disk.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/win32/win32.h"

namespace mirdo::win32 {

bool EstFichierOrdinaire(const char *chemin)
{
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open; a pipe
    // or a device does, and is told apart by its type.
    HANDLE h = CreateFileA(chemin, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ordinaire = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(h);
    return ordinaire;
}

}  // namespace mirdo::win32
