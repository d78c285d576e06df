#include "destination.h"

#include <cstring>

#include "caracteristiques.h"

namespace pilote_reel {

bool LireDestination(const std::vector<std::string> &mots, size_t *suivant, Destination *d)
{
    if (mots.empty())
        return false;
    const std::string &mot = mots[0];
    size_t deuxPoints = mot.rfind(':');
    if (deuxPoints == std::string::npos)
        return false;
    std::string hote = mot.substr(0, deuxPoints);
    if (hote.size() >= 2 && hote.front() == '[' && hote.back() == ']')
        hote = hote.substr(1, hote.size() - 2);
    uint32_t port = 0;
    if (hote.empty() || hote.size() >= sizeof d->hote ||
        !LireDecimal(mot.substr(deuxPoints + 1), 65535, &port) || port == 0)
        return false;
    std::memcpy(d->hote, hote.c_str(), hote.size() + 1);
    d->port = static_cast<uint16_t>(port);
    *suivant = 1;
    return true;
}

}  // namespace pilote_reel
