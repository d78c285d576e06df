// A file replaced whole: written under a new name of its directory, then
// moved over the old one, so that no reader ever sees a part of it.
//
// The replacement keeps what writing the old file in place ("wb") kept: its
// attributes, and its security descriptor (ReplaceFileA); a file that could
// not be opened for writing (read-only, refused by its ACL, held without
// sharing) stays as it is. Where the directory takes no new file but the
// file can be written, the file is written in place, as "wb" wrote it: only
// then may a process killed during the write leave a part of the content.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

namespace {

constexpr int ESSAIS_NOM = 16;

// The attributes a new file may be given that "wb" kept on the old one.
constexpr DWORD ATTRIBUTS_REPRIS = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

volatile LONG compteurNoms = 0;

bool NomNeuf(const char *chemin, char *nom)
{
    const char *barre = std::strrchr(chemin, '\\');
    const char *oblique = std::strrchr(chemin, '/');
    if (oblique != nullptr && (barre == nullptr || oblique > barre))
        barre = oblique;
    const size_t repertoire = barre != nullptr ? static_cast<size_t>(barre - chemin) + 1 : 0;
    if (repertoire + 24 >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    std::memcpy(nom, chemin, repertoire);
    const unsigned numero = static_cast<unsigned>(InterlockedIncrement(&compteurNoms)) & 0xFFFF;
    std::snprintf(nom + repertoire, MAX_PATH - repertoire, "~mirdo%08lx%04x.tmp",
                  static_cast<unsigned long>(GetCurrentProcessId()), numero);
    return true;
}

// CREATE_NEW never opens what is already there, a link included.
HANDLE CreerNeuf(const char *chemin, char *nom, DWORD attributs)
{
    for (int essai = 0; essai < ESSAIS_NOM; ++essai) {
        if (!NomNeuf(chemin, nom))
            return INVALID_HANDLE_VALUE;
        HANDLE h = CreateFileA(nom, GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributs, nullptr);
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

// The identity of the file now under `chemin`.
bool IdentiteDe(const char *chemin, IdentiteFichier &identite)
{
    HANDLE h = CreateFileA(chemin, FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool bon = Identite(h, identite);
    CloseHandle(h);
    return bon;
}

// What is under the final name now.
struct Existant {
    enum { AUCUN, ORDINAIRE, INTOUCHABLE } genre = AUCUN;
    HANDLE poignee = INVALID_HANDLE_VALUE;  // ORDINAIRE: open for writing
    DWORD attributs = FILE_ATTRIBUTE_NORMAL;
};

// Opened for writing as "wb" would open it, without truncating it yet: no
// file, or a link (a reparse point, opened itself), is AUCUN (a new file
// takes the name); a file that does not open for writing, a read-only one
// (which the system lets an administrator open, never "wb"), or a device is
// INTOUCHABLE.
Existant Examiner(const char *chemin)
{
    Existant e;
    HANDLE h =
        CreateFileA(chemin, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        e.genre = GetLastError() == ERROR_FILE_NOT_FOUND ? Existant::AUCUN : Existant::INTOUCHABLE;
        return e;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        CloseHandle(h);
        e.genre = Existant::INTOUCHABLE;
        return e;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        CloseHandle(h);
        return e;
    }
    e.genre = Existant::ORDINAIRE;
    e.poignee = h;
    if ((info.dwFileAttributes & ATTRIBUTS_REPRIS) != 0)
        e.attributs = info.dwFileAttributes & ATTRIBUTS_REPRIS;
    return e;
}

// The content written into the existing file itself, as "wb" wrote it.
bool EcrireSurPlace(HANDLE h, const uint8_t *octets, size_t taille, IdentiteFichier &identite)
{
    return SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0 && SetEndOfFile(h) &&
           EcrireTout(h, octets, taille) && Identite(h, identite);
}

// Moves the written file `nom` over `chemin`: over an existing file with
// ReplaceFileA, which gives the new file the old one's security descriptor.
// The identity is then taken again under the final name, whichever of the
// two files' numbers the system kept.
bool Deplacer(const char *nom, const char *chemin, bool existant, IdentiteFichier &identite)
{
    if (!existant)
        return MoveFileExA(nom, chemin, MOVEFILE_REPLACE_EXISTING) != FALSE;
    return ReplaceFileA(chemin, nom, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) &&
           IdentiteDe(chemin, identite);
}

}  // namespace

bool PlateformeWin32::RemplacerFichier(const char *chemin, const void *octets, size_t taille,
                                       IdentiteFichier &identite)
{
    Existant existant = Examiner(chemin);
    if (existant.genre == Existant::INTOUCHABLE)
        return false;
    const auto *contenu = static_cast<const uint8_t *>(octets);
    char nom[MAX_PATH];
    HANDLE h = CreerNeuf(chemin, nom, existant.attributs);
    if (h == INVALID_HANDLE_VALUE) {
        // The directory takes no new file: the existing one written in place.
        bool bon = existant.genre == Existant::ORDINAIRE && GetLastError() == ERROR_ACCESS_DENIED &&
                   EcrireSurPlace(existant.poignee, contenu, taille, identite);
        if (existant.genre == Existant::ORDINAIRE)
            bon = CloseHandle(existant.poignee) && bon;
        return bon;
    }
    if (existant.genre == Existant::ORDINAIRE)
        CloseHandle(existant.poignee);  // ReplaceFileA opens it again
    IdentiteFichier ecrit{};
    bool bon = EcrireTout(h, contenu, taille) && Identite(h, ecrit);
    bon = CloseHandle(h) && bon;
    bon = bon && Deplacer(nom, chemin, existant.genre == Existant::ORDINAIRE, ecrit);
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
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    IdentiteFichier present{};
    bool supprime = false;
    if (Identite(h, present) && present == identite) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        supprime =
            SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(h);
    return supprime;
}

}  // namespace mirdo::win32
