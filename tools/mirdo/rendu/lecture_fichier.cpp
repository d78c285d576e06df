// Through stdio rather than streams: fopen/fread/ferror report a directory or
// a device error the same way on Linux and under the Windows C runtime.
#include "mirdo/rendu/lecture_fichier.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mirdo::outils {
namespace {

struct FermetureFichier {
    std::FILE *fichier;
    ~FermetureFichier() { std::fclose(fichier); }
};

}  // namespace

bool LireFichier(const std::string &chemin, std::vector<uint8_t> &octets, std::string &raison)
{
    octets.clear();
    errno = 0;
    std::FILE *fichier = std::fopen(chemin.c_str(), "rb");
    if (fichier == nullptr) {
        raison = errno != 0 ? std::strerror(errno) : "cannot be opened";
        return false;
    }
    FermetureFichier fermeture{fichier};
    uint8_t bloc[16 * 1024];
    size_t lus;
    while ((lus = std::fread(bloc, 1, sizeof bloc, fichier)) > 0) {
        if (octets.size() + lus > TAILLE_FICHIER_MAX) {
            raison = "larger than " + std::to_string(TAILLE_FICHIER_MAX >> 20) +
                     " MiB, far more than any trace file";
            return false;
        }
        octets.insert(octets.end(), bloc, bloc + lus);
    }
    if (std::ferror(fichier)) {
        raison = errno != 0 ? std::strerror(errno) : "read error";
        return false;
    }
    return true;
}

}  // namespace mirdo::outils
