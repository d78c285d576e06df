// Where a serial channel's readers are: one device and its line settings;
// every PAD of the channel shares the line.
#ifndef PILOTE_SERIE_DESTINATION_H
#define PILOTE_SERIE_DESTINATION_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mirdo_pilote.h"

namespace pilote_reel {

struct Mots;         // caracteristiques.h
struct Explication;  // explication.h

struct Destination {
    // As written: a path, a name under /dev/, or COMn on Windows.
    char appareil[MIRDO_TAILLE_CARACTERISTIQUES + 1] = {};
    uint32_t vitesse = 9600;
    uint8_t bitsDonnees = 8;  // 5 to 8
    char parite = 'N';        // N, E, O, M or S
    uint8_t bitsArret = 1;    // 1 or 2
    bool adresse = false;     // ADR: the PAD number goes before each message
};

// One line per channel: the PADs are told apart by the address byte.
constexpr size_t LIGNES_PAR_CANAL = 1;
// A timeout keeps the device open: a device closed and opened again is the
// same wire, where an answer still on its way arrives all the same (and
// closing drops the modem lines, which resets some readers). The line is
// used again once it has been quiet (calme.h).
constexpr bool LIGNE_GARDEE_APRES_DELAI = true;

// The device, then optionally the speed and the frame (9600 8N1); false
// with why in `e`.
bool LireDestination(const Mots &mots, size_t *suivant, Destination *d, Explication *e);
// ADR.
bool LireOptionDestination(std::string_view mot, Destination *d);
// The settings a reason for an unknown one lists, and what more it says of
// a token that is no setting (a speed or a frame out of place or of range).
constexpr char REGLAGES_CONNUS[] =
    "the device first, then a speed and a frame (9600 8N1), then ADR, FIN=hh, LG=1|2, Q=ms, T=ms";
void ExpliquerMotPropre(std::string_view mot, Explication *e);
inline bool AvecAdresse(const Destination &d)
{
    return d.adresse;
}

}  // namespace pilote_reel

#endif
