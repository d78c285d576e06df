// What the call journal needs of the system: its variable, a file that
// every thread and process appends whole lines to, and the clocks.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

namespace {

uint64_t Microsecondes(clockid_t horloge)
{
    timespec t{};
    clock_gettime(horloge, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
}

}  // namespace

uint32_t PlateformePosix::LireVariable(const char *nom, char *tampon, uint32_t taille)
{
    const char *valeur = std::getenv(nom);
    const size_t longueur = valeur != nullptr ? std::strlen(valeur) : 0;
    if (taille == 0)
        return 0;
    if (longueur == 0 || longueur >= taille) {
        tampon[0] = '\0';
        return 0;
    }
    std::memcpy(tampon, valeur, longueur + 1);
    return static_cast<uint32_t>(longueur);
}

PoigneeAjout PlateformePosix::OuvrirAjout(const char *chemin)
{
    // O_APPEND: each write goes at the end of the file as it is then, in
    // one step, whoever else writes to it.
    int fd;
    do
        fd = open(chemin, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? 0 : static_cast<PoigneeAjout>(fd) + 1;
}

bool PlateformePosix::Ajouter(PoigneeAjout fichier, const void *octets, size_t taille)
{
    if (fichier == 0)
        return false;
    // One write: a partial one (a full disk) is not completed, which would
    // let another writer's line in between.
    ssize_t n;
    do
        n = write(static_cast<int>(fichier - 1), octets, taille);
    while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(taille);
}

void PlateformePosix::FermerAjout(PoigneeAjout fichier)
{
    if (fichier != 0)
        close(static_cast<int>(fichier - 1));
}

uint32_t PlateformePosix::IdentifiantProcessus()
{
    return static_cast<uint32_t>(getpid());
}

uint64_t PlateformePosix::HeureMicrosecondes()
{
    return Microsecondes(CLOCK_REALTIME);
}

}  // namespace mirdo::posix
