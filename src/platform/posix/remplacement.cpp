// A file replaced whole: written under a new name of its directory, then
// renamed over the old one, so that no reader ever sees a part of it.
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
    if (repertoire + 32 >= TAILLE_NOM_NEUF)
        return false;
    std::memcpy(nom, chemin, repertoire);
    std::snprintf(nom + repertoire, TAILLE_NOM_NEUF - repertoire, "~mirdo%08x%04x.tmp",
                  static_cast<unsigned>(getpid()), static_cast<unsigned>(compteurNoms++ & 0xFFFF));
    return true;
}

// A new file, created exclusively: O_EXCL with O_CREAT never opens what is
// already there, a link included; O_NOFOLLOW says so twice.
int CreerNeuf(const char *chemin, char *nom)
{
    for (int essai = 0; essai < ESSAIS_NOM; ++essai) {
        if (!NomNeuf(chemin, nom))
            return -1;
        const int d = open(nom, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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

}  // namespace

bool PlateformePosix::RemplacerFichier(const char *chemin, const void *octets, size_t taille,
                                       IdentiteFichier &identite)
{
    char nom[TAILLE_NOM_NEUF];
    const int d = CreerNeuf(chemin, nom);
    if (d < 0)
        return false;
    struct stat etat;
    bool bon = EcrireTout(d, static_cast<const uint8_t *>(octets), taille) && fstat(d, &etat) == 0;
    bon = close(d) == 0 && bon;
    // rename replaces the directory entry itself: a link under the final
    // name is replaced, its target never opened.
    bon = bon && rename(nom, chemin) == 0;
    if (!bon) {
        unlink(nom);
        return false;
    }
    identite = Identite(etat);
    return true;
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
