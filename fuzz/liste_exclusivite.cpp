// libFuzzer entry: any bytes as the request list of DebutExclusivite, read by
// the list check as the call reads the caller's text. The check parses as it
// reads; here it is held to the rules written the plain way (the text split
// at its commas, each entry judged in order), and to its reading: given only
// the bytes it says it read, without a terminator, in a block of exactly that
// size, it answers the same and reads nothing past them (AddressSanitizer
// watches the block's end).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/texte.h"
#include "services/services.h"

namespace {

using mirdo::ListeExclusivite;

// The rules as written: every entry in order, the first fault answering.
uint16_t Regles(const std::string &texte, ListeExclusivite &liste)
{
    liste.nombre = 0;
    size_t debut = 0;
    for (;;) {
        const size_t virgule = texte.find(',', debut);
        const std::string entree =
            texte.substr(debut, virgule == std::string::npos ? std::string::npos : virgule - debut);
        if (!entree.empty()) {
            const size_t deuxPoints = entree.find(':');
            const std::string session = entree.substr(0, deuxPoints);
            if (session.size() > 99)
                return 0x4000;
            const uint16_t numero = static_cast<uint16_t>(mirdo::ConvertirDecimal(session.c_str()));
            if (numero == 0)
                return entree[0] == '0' ? 0x1000 : 0x4000;
            for (uint16_t i = 0; i < liste.nombre; ++i)
                if (liste.sessions[i] == numero)
                    return 0x4000;
            if (deuxPoints == std::string::npos)
                return 0x4000;
            const uint16_t type =
                static_cast<uint16_t>(mirdo::ConvertirDecimal(entree.c_str() + deuxPoints + 1));
            if (type < 1 || type > 3 || liste.nombre == mirdo::NB_ENTREES_LISTE_MAX)
                return 0x4000;
            liste.sessions[liste.nombre] = numero;
            liste.types[liste.nombre] = type;
            ++liste.nombre;
        }
        if (virgule == std::string::npos)
            return 0;
        debut = virgule + 1;
    }
}

bool MemesEntrees(const ListeExclusivite &a, const ListeExclusivite &b)
{
    return a.nombre == b.nombre &&
           std::memcmp(a.sessions, b.sessions, a.nombre * sizeof a.sessions[0]) == 0 &&
           std::memcmp(a.types, b.types, a.nombre * sizeof a.types[0]) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    // The caller's text ends at its terminator: the input is given one.
    std::vector<char> texte(octets, octets + taille);
    texte.push_back('\0');
    ListeExclusivite liste{}, attendue{}, relue{};
    size_t lus = 0;
    const uint16_t statut = mirdo::ValiderListeExclusivite(texte.data(), liste, &lus);
    const size_t longueur = std::strlen(texte.data());
    if (lus == 0 || lus > longueur + 1)
        std::abort();
    if (longueur <= mirdo::LONGUEUR_LISTE_MAX && (Regles(texte.data(), attendue) != statut ||
                                                  (statut == 0 && !MemesEntrees(liste, attendue))))
        std::abort();
    if (statut == 0 && (lus != longueur + 1 || liste.nombre > mirdo::NB_ENTREES_LISTE_MAX))
        std::abort();
    // Only the bytes read, in a block of their exact size.
    char *lu = static_cast<char *>(std::malloc(lus));
    std::memcpy(lu, texte.data(), lus);
    const uint16_t statutRelu = mirdo::ValiderListeExclusivite(lu, relue);
    std::free(lu);
    if (statutRelu != statut || !MemesEntrees(relue, liste))
        std::abort();
    for (uint16_t n = 1; n <= liste.nombre; ++n) {
        uint16_t session = 0, type = 0;
        if (mirdo::LireEntreeListe(liste, n, &session, &type) != 0 || session == 0 || type < 1 ||
            type > 3)
            std::abort();
    }
    uint16_t session = 0, type = 0;
    if (mirdo::LireEntreeListe(liste, static_cast<uint16_t>(liste.nombre + 1), &session, &type) ==
        0)
        std::abort();
    return 0;
}
