// A file replaced whole: written under a new name of its directory, then
// renamed over the old one, so that no reader ever sees a part of it.
//
// The replacement keeps what writing the old file in place ("wb") kept: the
// file's mode, and its owner and group where the process may set them; a
// file the process could not open for writing stays as it is. Where the
// directory takes no new name but the file can be written, the file is
// written in place, as "wb" wrote it: only then may a process killed during
// the write leave a part of the content.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

namespace {

// The new file's name: the final name's directory, then a name of its own
// that no reader of the final name looks at.
constexpr size_t TAILLE_NOM_NEUF = 4096;
constexpr int ESSAIS_NOM = 16;

std::atomic<uint32_t> compteurNoms{0};

bool NomNeuf(const char *chemin, char *nom)
{
    const char *barre = std::strrchr(chemin, '/');
    const size_t repertoire = barre != nullptr ? static_cast<size_t>(barre - chemin) + 1 : 0;
    if (repertoire + 32 >= TAILLE_NOM_NEUF) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(nom, chemin, repertoire);
    std::snprintf(nom + repertoire, TAILLE_NOM_NEUF - repertoire, "~mirdo%08x%04x.tmp",
                  static_cast<unsigned>(getpid()), static_cast<unsigned>(compteurNoms++ & 0xFFFF));
    return true;
}

// A new file, created exclusively: O_EXCL with O_CREAT never opens what is
// already there, a link included; O_NOFOLLOW says so twice.
int CreerNeuf(const char *chemin, char *nom, mode_t mode)
{
    for (int essai = 0; essai < ESSAIS_NOM; ++essai) {
        if (!NomNeuf(chemin, nom))
            return -1;
        const int d = open(nom, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (d >= 0 || errno != EEXIST)
            return d;
    }
    return -1;
}

bool EcrireTout(int descripteur, const uint8_t *octets, size_t taille)
{
    while (taille > 0) {
        const ssize_t ecrits = write(descripteur, octets, taille);
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0)
            return false;
        octets += ecrits;
        taille -= static_cast<size_t>(ecrits);
    }
    return true;
}

IdentiteFichier Identite(const struct stat &etat)
{
    const uint64_t modification = static_cast<uint64_t>(etat.st_mtim.tv_sec) * 1000000000u +
                                  static_cast<uint64_t>(etat.st_mtim.tv_nsec);
    return IdentiteFichier{static_cast<uint64_t>(etat.st_dev), static_cast<uint64_t>(etat.st_ino),
                           static_cast<uint64_t>(etat.st_size), modification};
}

// What is under the final name now.
struct Existant {
    enum { AUCUN, ORDINAIRE, INTOUCHABLE } genre = AUCUN;
    int descripteur = -1;  // ORDINAIRE: open for writing, not truncated
    struct stat etat {};
};

// Opened for writing as "wb" would open it, without truncating it yet and
// without following a link: nothing there, or a link planted under the name,
// is AUCUN (a new file takes the name); a file the process may not write, a
// directory, a FIFO or a device is INTOUCHABLE.
Existant Examiner(const char *chemin)
{
    Existant e;
    const int d = open(chemin, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (d < 0) {
        e.genre = errno == ENOENT || errno == ELOOP ? Existant::AUCUN : Existant::INTOUCHABLE;
        return e;
    }
    if (fstat(d, &e.etat) != 0 || !S_ISREG(e.etat.st_mode)) {
        close(d);
        e.genre = Existant::INTOUCHABLE;
        return e;
    }
    e.genre = Existant::ORDINAIRE;
    e.descripteur = d;
    return e;
}

// The old file's owner and group where the process may give them, then its
// mode: after the content and the owner, since a write or a chown by an
// unprivileged process clears the set-id bits.
void ReprendreAttributs(int neuf, const struct stat &ancien)
{
    // Else the group alone (one the process belongs to); else the new file
    // stays the process's own.
    (void)(fchown(neuf, ancien.st_uid, ancien.st_gid) == 0 ||
           fchown(neuf, static_cast<uid_t>(-1), ancien.st_gid) == 0);
    fchmod(neuf, ancien.st_mode & 07777);
}

// How a replacement by renaming went.
enum class Issue { ECRIT, REPERTOIRE_FERME, ECHEC };

// The directory refuses a new name, or the renaming over this file (a
// sticky directory and a file of another user).
Issue Refus()
{
    return errno == EACCES || errno == EPERM ? Issue::REPERTOIRE_FERME : Issue::ECHEC;
}

// The content written into the existing file itself, as "wb" wrote it.
bool EcrireSurPlace(int d, const uint8_t *octets, size_t taille, IdentiteFichier &identite)
{
    struct stat etat;
    if (ftruncate(d, 0) != 0 || lseek(d, 0, SEEK_SET) != 0 || !EcrireTout(d, octets, taille) ||
        fstat(d, &etat) != 0)
        return false;
    identite = Identite(etat);
    return true;
}

// Writes the new file and renames it over `chemin`.
Issue EcrireEtRenommer(const char *chemin, const uint8_t *octets, size_t taille,
                       const Existant &existant, IdentiteFichier &identite)
{
    // Over an old file the new one is the process's alone until it has the
    // old one's attributes; a file that is new gets 0666 less the umask, the
    // mode "wb" gives a file it creates.
    const bool ordinaire = existant.genre == Existant::ORDINAIRE;
    char nom[TAILLE_NOM_NEUF];
    const int d = CreerNeuf(chemin, nom, ordinaire ? 0600 : 0666);
    if (d < 0)
        return Refus();
    bool bon = EcrireTout(d, octets, taille);
    if (bon && ordinaire)
        ReprendreAttributs(d, existant.etat);
    struct stat etat;
    bon = bon && fstat(d, &etat) == 0;
    bon = close(d) == 0 && bon;
    // rename replaces the directory entry itself: a link under the final
    // name is replaced, its target never opened.
    const Issue issue = !bon ? Issue::ECHEC : rename(nom, chemin) == 0 ? Issue::ECRIT : Refus();
    if (issue == Issue::ECRIT)
        identite = Identite(etat);
    else
        unlink(nom);
    return issue;
}

}  // namespace

bool PlateformePosix::RemplacerFichier(const char *chemin, const void *octets, size_t taille,
                                       IdentiteFichier &identite)
{
    const Existant existant = Examiner(chemin);
    if (existant.genre == Existant::INTOUCHABLE)
        return false;
    const auto *contenu = static_cast<const uint8_t *>(octets);
    const Issue issue = EcrireEtRenommer(chemin, contenu, taille, existant, identite);
    if (existant.genre == Existant::AUCUN)
        return issue == Issue::ECRIT;
    if (issue != Issue::REPERTOIRE_FERME) {
        close(existant.descripteur);  // the old file, replaced or left as it was
        return issue == Issue::ECRIT;
    }
    const bool bon = EcrireSurPlace(existant.descripteur, contenu, taille, identite);
    return close(existant.descripteur) == 0 && bon;
}

bool PlateformePosix::SupprimerFichierEcrit(const char *chemin, const IdentiteFichier &identite)
{
    struct stat etat;
    if (lstat(chemin, &etat) != 0 || !S_ISREG(etat.st_mode))
        return false;
    if (!(Identite(etat) == identite))
        return false;
    return unlink(chemin) == 0;
}

}  // namespace mirdo::posix
