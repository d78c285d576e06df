/*
 * Reads the serial part of a channel's text by position: the device, then a speed if the second
 * token is all digits, then a frame if the next one has that shape. LireDestination fills the
 * Destination and leaves in *suivant the index of the first token it did not take; settings not
 * given keep the struct's defaults. ExpliquerMotPropre runs the same tests on a token found
 * elsewhere, to say why it does not belong there.
 */
#include "destination.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "caracteristiques.h"

namespace pilote_reel {
namespace {

// The speeds both platforms can set (the POSIX ones up to 4 Mbit/s).
const uint32_t VITESSES[] = {50,      75,      110,     134,     150,     200,    300,     600,
                             1200,    1800,    2400,    4800,    9600,    19200,  38400,   57600,
                             115200,  230400,  460800,  500000,  576000,  921600, 1000000, 1152000,
                             1500000, 2000000, 2500000, 3000000, 3500000, 4000000};

bool EstVitesse(std::string_view mot, uint32_t *vitesse)
{
    uint32_t v = 0;
    if (!LireDecimal(mot, 4000000, &v))
        return false;
    if (std::find(std::begin(VITESSES), std::end(VITESSES), v) == std::end(VITESSES))
        return false;
    *vitesse = v;
    return true;
}

// 8N1: data bits, parity, stop bits.
bool EstTrame(std::string_view mot, Destination *d)
{
    // The size is tested first, so the three characters can be indexed.
    if (mot.size() != 3 || mot[0] < '5' || mot[0] > '8' || (mot[2] != '1' && mot[2] != '2'))
        return false;
    char parite = static_cast<char>(std::toupper(static_cast<unsigned char>(mot[1])));
    if (std::strchr("NEOMS", parite) == nullptr)
        return false;
    // Written only once all three characters are accepted: a refused token leaves the frame as it
    // was. 7e2 gives 7, 'E', 2.
    d->bitsDonnees = static_cast<uint8_t>(mot[0] - '0');
    d->parite = parite;
    d->bitsArret = static_cast<uint8_t>(mot[2] - '0');
    return true;
}

constexpr char PAS_UNE_VITESSE[] =
    "not a speed a serial line is set to (50 to 4000000: 1200, 2400, 4800, 9600, 19200, 38400, "
    "57600, 115200...)";

// Digits alone, with no limit on value or length, so that 9601 is reported as a bad speed rather
// than as an unknown setting.
bool EstNombre(std::string_view mot)
{
    return !mot.empty() &&
           std::all_of(mot.begin(), mot.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool LireDestination(const Mots &mots, size_t *suivant, Destination *d, Explication *e)
{
    if (mots.nombre == 0) {
        Expliquer(e, "no device: the text starts with the device (/dev/ttyS0, ttyUSB0, COM5)");
        return false;
    }
    if (mots.mot[0].find('=') != std::string_view::npos) {
        Expliquer(e, "\"%.*s\": the text starts with the device (/dev/ttyS0, ttyUSB0, COM5)",
                  PILOTE_MOT(mots.mot[0]));
        return false;
    }
    // A string_view has no terminator, so one is added; the token must fit in
    // MIRDO_TAILLE_CARACTERISTIQUES characters.
    std::memcpy(d->appareil, mots.mot[0].data(), mots.mot[0].size());
    d->appareil[mots.mot[0].size()] = '\0';
    size_t i = 1;
    // A number in second place is the speed, and must be one that can be set.
    if (i < mots.nombre && EstNombre(mots.mot[i])) {
        if (!EstVitesse(mots.mot[i], &d->vitesse)) {
            Expliquer(e, "\"%.*s\": %s", PILOTE_MOT(mots.mot[i]), PAS_UNE_VITESSE);
            return false;
        }
        ++i;
    }
    // A token that is no frame is not an error here: "COM5 ADR" leaves *suivant at 1, "COM5 9600
    // 8N1 ADR" at 3.
    if (i < mots.nombre && EstTrame(mots.mot[i], d))
        ++i;
    *suivant = i;
    return true;
}

void ExpliquerMotPropre(std::string_view mot, Explication *e)
{
    // Scratch for the tests; what they store is dropped.
    Destination d;
    // Numbers go first: 801 is told of as a speed, while 9N1 reaches the last case. Any other
    // token leaves `e` untouched.
    if (EstNombre(mot))
        Expliquer(e, "\"%.*s\": %s", PILOTE_MOT(mot),
                  EstVitesse(mot, &d.vitesse) ? "the speed goes right after the device"
                                              : PAS_UNE_VITESSE);
    else if (EstTrame(mot, &d))
        Expliquer(e, "\"%.*s\": the frame goes right after the device and its speed",
                  PILOTE_MOT(mot));
    else if (mot.size() == 3 && mot[0] >= '0' && mot[0] <= '9')
        Expliquer(e,
                  "\"%.*s\": a frame is 5 to 8 data bits, a parity N, E, O, M or S, and 1 or 2 "
                  "stop bits (8N1)",
                  PILOTE_MOT(mot));
}

bool LireOptionDestination(std::string_view mot, Destination *d)
{
    if (!MemeNom(mot, "ADR"))
        return false;
    d->adresse = true;
    return true;
}

}  // namespace pilote_reel
