// libFuzzer entry: any bytes go through the trace decoder and, read as one
// record of each kind, through the single-record decoder; whatever decodes
// goes through both renderers. A fault must name an offset inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mirdo/rendu/decodage_trace.h"
#include "mirdo/rendu/rendu_json.h"
#include "mirdo/rendu/rendu_texte.h"

namespace {

using namespace mirdo::outils;

void EssayerTrace(const uint8_t *octets, size_t taille)
{
    const ResultatTrace r = DecoderTrace(octets, taille);
    if (r.erreur) {
        if (r.erreur->position >= taille || r.erreur->message.empty())
            std::abort();
        return;
    }
    if (RendreTexte(r.arbres).empty() || RendreJson(r.arbres).empty())
        std::abort();
}

void EssayerEnregistrement(uint16_t genre, const uint8_t *octets, size_t taille)
{
    const ResultatEnregistrement r = DecoderEnregistrement(genre, octets, taille);
    if (r.erreur) {
        if (r.erreur->position > taille || r.erreur->message.empty())
            std::abort();
        return;
    }
    if (LigneTexte(r.enregistrement).empty() || RendreJson(r.enregistrement).empty())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    EssayerTrace(octets, taille);
    for (uint16_t genre = 0; genre <= 7; ++genre)
        EssayerEnregistrement(genre, octets, taille);
    return 0;
}
