// libFuzzer entry: any bytes as mirdo.ini, loaded in-process by the core's
// own loader on the build's own platform, then the tree freed. A status for
// every input; no crash, no sanitizer report, no leak.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "config/chargeur.h"
#include "cycle/chargement.h"
#include "frame/etat.h"
#include "store/noeud.h"

namespace {

// One private directory per fuzzing process, holding its mirdo.ini.
const std::string &Repertoire()
{
    static const std::string repertoire = [] {
        char modele[] = "/tmp/mirdo-fuzz-XXXXXX";
        const char *fait = mkdtemp(modele);
        if (fait == nullptr)
            std::abort();
        setenv("MIRDO_WINDIR", fait, 1);
        return std::string(fait) + "/";
    }();
    return repertoire;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    const std::string chemin = Repertoire() + "mirdo.ini";
    std::FILE *fichier = std::fopen(chemin.c_str(), "wb");
    if (fichier == nullptr || std::fwrite(octets, 1, taille, fichier) != taille ||
        std::fclose(fichier) != 0)
        std::abort();
    mirdo::ReinitialiserGestionnaire();
    if (!mirdo::AttacherProcessus())
        std::abort();
    const uint16_t statut = mirdo::ChargerConfiguration();
    if (statut == 0 && mirdo::etat.racineCanaux == nullptr)
        std::abort();  // a configuration loaded has at least one channel
    mirdo::LibererArbreCanaux();
    return 0;
}
