// The tool's system services on Linux: the library loaded with dlopen, the
// folder of the program, MIRDO_WINDIR.
#include <cstdlib>
#include <string>

#include "mirdo/commandes/bibliotheque_mirdo.h"
#include "mirdo/commandes/systeme_outil.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace mirdo::outils {

namespace {

// Read by RepertoireWindowsCourant and set by ChoixRepertoireWindows, so a choice is seen there
// while it lasts.
const char VARIABLE_REPERTOIRE[] = "MIRDO_WINDIR";

}  // namespace

void *OuvrirBibliotheque(const std::string &chemin, std::string &raison)
{
    // RTLD_LOCAL: the library's names stay its own, apart from anything
    // this program holds.
    void *poignee = dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (poignee == nullptr) {
        const char *message = dlerror();
        // dlerror may return null, from which a string must not be built.
        raison = message != nullptr ? message : "the system refuses to load it";
    }
    return poignee;
}

void *SymboleBibliotheque(void *poignee, const char *nom)
{
    return dlsym(poignee, nom);
}

void FermerBibliotheque(void *poignee)
{
    dlclose(poignee);
}

std::string RepertoireOutil()
{
    char chemin[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin);
    // readlink adds no terminator, so the length comes from n. A failure (-1) or a full buffer,
    // where the path may be cut, gives an empty text.
    const std::string complet(chemin, n > 0 && n < PATH_MAX ? static_cast<size_t>(n) : 0);
    const size_t separateur = complet.find_last_of('/');
    // The slash is kept: "/opt/bin/mirdo" gives "/opt/bin/". With no path, the current directory
    // stands in.
    return separateur == std::string::npos ? std::string("./") : complet.substr(0, separateur + 1);
}

std::string FichierBibliothequeMirdo()
{
    return "libmirdo.so.3";
}
std::string FichierPilote(const std::string &nom)
{
    return nom + ".so";
}
char SeparateurChemins()
{
    return '/';
}
bool RepertoireWindowsAuChoix()
{
    // The environment variable decides it, so the demo can keep all its files in its private
    // directory.
    return true;
}

std::string RepertoireWindowsCourant()
{
    const char *choisi = std::getenv(VARIABLE_REPERTOIRE);
    // The default serves only when the variable is unset; one that is set but empty gives an empty
    // result.
    const std::string texte = choisi != nullptr ? choisi : MIRDO_REPERTOIRE_DEFAUT;
    if (texte.empty())
        return "";
    return texte.back() == '/' ? texte : texte + '/';
}

ChoixRepertoireWindows::ChoixRepertoireWindows(const std::string &repertoire)
{
    const char *ancien = std::getenv(VARIABLE_REPERTOIRE);
    avait_ = ancien != nullptr;
    // Copied before setenv, which may invalidate the pointer getenv returned. avait_ tells a
    // variable that was empty from one that was unset, so that the destructor restores the right
    // one of the two.
    if (avait_)
        ancien_ = ancien;
    setenv(VARIABLE_REPERTOIRE, repertoire.c_str(), 1);
}

ChoixRepertoireWindows::~ChoixRepertoireWindows()
{
    if (avait_)
        setenv(VARIABLE_REPERTOIRE, ancien_.c_str(), 1);
    else
        unsetenv(VARIABLE_REPERTOIRE);
}

}  // namespace mirdo::outils
