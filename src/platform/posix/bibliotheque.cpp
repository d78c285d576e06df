// Driver libraries of the POSIX build.
#include <dlfcn.h>

#include <cstring>

#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

void *PlateformePosix::ChargerBibliotheque(const char *chemin)
{
    // RTLD_NOW: a driver with an unresolved symbol is refused at load, as
    // Windows refuses it, instead of failing in the middle of a call.
    // RTLD_LOCAL: drivers export the same names and must not see each other.
    return dlopen(chemin, RTLD_NOW | RTLD_LOCAL);
}

uint32_t PlateformePosix::DerniereErreurChargement(char *tampon, uint32_t taille)
{
    if (tampon == nullptr || taille == 0)
        return 0;
    // dlerror answers the thread's last dl* failure once, then null.
    const char *raison = dlerror();
    if (raison == nullptr)
        raison = "";
    size_t longueur = std::strlen(raison);
    if (longueur >= taille)
        longueur = taille - 1;
    std::memcpy(tampon, raison, longueur);
    tampon[longueur] = '\0';
    return static_cast<uint32_t>(longueur);
}

void *PlateformePosix::AdresseSymbole(void *bibliotheque, const char *nom)
{
    return bibliotheque != nullptr ? dlsym(bibliotheque, nom) : nullptr;
}

void PlateformePosix::LibererBibliotheque(void *bibliotheque)
{
    if (bibliotheque != nullptr)
        dlclose(bibliotheque);
}

}  // namespace mirdo::posix
