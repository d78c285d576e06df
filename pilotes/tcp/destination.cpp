#include "destination.h"

#include <cstring>

#include "caracteristiques.h"
#include "partie.h"

namespace pilote_reel {

bool LireDestination(const Mots &mots, size_t *suivant, Destination *d, Explication *e)
{
    if (mots.nombre == 0) {
        Expliquer(e, "no destination: the text starts with HOST:PORT (192.168.1.20:4000)");
        return false;
    }
    const std::string_view mot = mots.mot[0];
    size_t deuxPoints = mot.rfind(':');
    if (deuxPoints == std::string_view::npos) {
        Expliquer(e, "\"%.*s\": the text starts with HOST:PORT (192.168.1.20:4000)",
                  PILOTE_MOT(mot));
        return false;
    }
    std::string_view hote = Partie(mot, 0, deuxPoints);
    if (hote.size() >= 2 && hote.front() == '[' && hote.back() == ']')
        hote = Partie(hote, 1, hote.size() - 2);
    uint32_t port = 0;
    if (hote.empty() || hote.size() >= sizeof d->hote) {
        Expliquer(e, "\"%.*s\": no host before the port", PILOTE_MOT(mot));
        return false;
    }
    if (!LireDecimal(Partie(mot, deuxPoints + 1), 65535, &port) || port == 0) {
        Expliquer(e, "\"%.*s\": the port is 1 to 65535 (PAD p is served on PORT + p)",
                  PILOTE_MOT(mot));
        return false;
    }
    std::memcpy(d->hote, hote.data(), hote.size());
    d->hote[hote.size()] = '\0';
    d->port = static_cast<uint16_t>(port);
    *suivant = 1;
    return true;
}

}  // namespace pilote_reel
