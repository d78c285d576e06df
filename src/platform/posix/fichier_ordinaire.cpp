// Whether a path names a regular file, looked at without ever blocking.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

bool PlateformePosix::EstFichierOrdinaire(const char *chemin)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer, holding the init chain (and every caller behind its lock).
    // The type is taken from the open file itself, so that a name swapped
    // between a look and the open is not taken for what it was.
    const int descripteur = open(chemin, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descripteur < 0)
        return false;
    struct stat etat;
    const bool ordinaire = fstat(descripteur, &etat) == 0 && S_ISREG(etat.st_mode);
    close(descripteur);
    return ordinaire;
}

}  // namespace mirdo::posix
