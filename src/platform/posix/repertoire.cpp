// The Windows directory of the POSIX build: the directory of mirdo.ini and
// of the drivers.
#include <cstdlib>
#include <cstring>

#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

namespace {

// The frame builds its paths in MAX_PATH (260) bytes: the directory, the
// separator it appends when missing, the file name and a terminator.
constexpr size_t TAILLE_CHEMIN = 260;

bool Tient(const char *repertoire, size_t longueur)
{
    const size_t separateur = repertoire[longueur - 1] == '/' ? 0 : 1;
    return longueur + separateur + 1 <= TAILLE_CHEMIN;
}

}  // namespace

uint32_t PlateformePosix::RepertoireWindows(char *tampon, uint32_t taille)
{
    // Read at each request rather than once, so that a process may point
    // the library elsewhere before loading it again.
    const char *repertoire = std::getenv("MIRDO_WINDIR");
    if (repertoire == nullptr)
        repertoire = MIRDO_REPERTOIRE_DEFAUT;
    const size_t longueur = std::strlen(repertoire);
    if (longueur == 0 || !Tient(repertoire, longueur) || longueur + 1 > taille)
        return 0;
    std::memcpy(tampon, repertoire, longueur + 1);
    return static_cast<uint32_t>(longueur);
}

char PlateformePosix::Separateur()
{
    return '/';
}

}  // namespace mirdo::posix
