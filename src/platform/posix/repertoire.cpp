// The Windows directory of the POSIX build: the directory of mirdo.ini and
// of the drivers; and the folder of the drivers installed with the library.
#include <climits>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <link.h>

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

// The file this code was loaded from, resolved: the library, or a program
// that links the core itself (the tool's checker). Sets `programme` for the
// latter, whose entry in the loader's list has no name.
bool FichierDuModule(char (&complet)[PATH_MAX], bool &programme)
{
    Dl_info info;
    link_map *module = nullptr;
    if (dladdr1(reinterpret_cast<void *>(&FichierDuModule), &info,
                reinterpret_cast<void **>(&module), RTLD_DL_LINKMAP) == 0 ||
        module == nullptr || module->l_name == nullptr)
        return false;
    programme = module->l_name[0] == '\0';
    return realpath(programme ? "/proc/self/exe" : module->l_name, complet) != nullptr;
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

// The installation puts the drivers in <libdir>/mirdo/pilotes beside the
// library and the programs in <bindir> (cmake/emplacements.cmake): the folder
// is found from the module's own file, so that it holds under any prefix and
// in the packages.
uint32_t PlateformePosix::RepertoirePilotesInstalles(char *tampon, uint32_t taille)
{
    char complet[PATH_MAX], dossier[PATH_MAX];
    bool programme = false;
    if (!FichierDuModule(complet, programme))
        return 0;
    const char *relatif =
        programme ? MIRDO_PILOTES_DEPUIS_PROGRAMME : MIRDO_PILOTES_DEPUIS_BIBLIOTHEQUE;
    const size_t longueur = static_cast<size_t>(std::strrchr(complet, '/') - complet) + 1;
    if (longueur + std::strlen(relatif) >= sizeof dossier)
        return 0;
    std::memcpy(dossier, complet, longueur);
    std::strcpy(dossier + longueur, relatif);
    // A folder that is not there has no drivers; the one that is, named
    // without "..", as the checker shows it.
    if (realpath(dossier, complet) == nullptr)
        return 0;
    const size_t total = std::strlen(complet);
    if (total + 2 > taille)
        return 0;
    std::memcpy(tampon, complet, total);
    tampon[total] = '/';
    tampon[total + 1] = '\0';
    return static_cast<uint32_t>(total + 1);
}

}  // namespace mirdo::posix
