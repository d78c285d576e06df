// libFuzzer entry: any bytes as the request list of DebutExclusivite, read by
// the list check as the call reads the caller's text. What it accepts must
// hold the rules: at most 255 entries, session numbers not 0 and never
// repeated, types 1 to 3.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "services/services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    // The caller's text ends at its terminator: the input is given one.
    std::vector<char> texte(octets, octets + taille);
    texte.push_back('\0');
    mirdo::ListeExclusivite liste{};
    if (mirdo::ValiderListeExclusivite(texte.data(), liste) != 0)
        return 0;
    if (liste.nombre > mirdo::NB_ENTREES_LISTE_MAX || std::strlen(texte.data()) > mirdo::LONGUEUR_LISTE_MAX)
        std::abort();
    for (uint16_t n = 1; n <= liste.nombre; ++n) {
        uint16_t session = 0, type = 0;
        if (mirdo::LireEntreeListe(liste, n, &session, &type) != 0 || session == 0 || type < 1 || type > 3)
            std::abort();
        for (uint16_t k = 0; k + 1 < n; ++k)
            if (liste.sessions[k] == session)
                std::abort();
    }
    uint16_t session = 0, type = 0;
    if (mirdo::LireEntreeListe(liste, static_cast<uint16_t>(liste.nombre + 1), &session, &type) == 0)
        std::abort();
    return 0;
}
