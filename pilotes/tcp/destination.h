// Where a TCP channel's readers are: a host and a base port; PAD p is
// served on the base port + p, one connection per PAD.
#ifndef PILOTE_TCP_DESTINATION_H
#define PILOTE_TCP_DESTINATION_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mirdo_pilote.h"

namespace pilote_reel {

struct Mots;         // caracteristiques.h
struct Explication;  // explication.h

struct Destination {
    char hote[MIRDO_TAILLE_CARACTERISTIQUES + 1] = {};  // a name or an address, no brackets
    uint16_t port = 0;
};

// One line per PAD: each PAD is a connection of its own.
constexpr size_t LIGNES_PAR_CANAL = 256;
// A timeout closes the connection: an answer still on its way dies with it,
// and the next exchange's new connection carries nothing of the old one.
constexpr bool LIGNE_GARDEE_APRES_DELAI = false;

// HOST:PORT, or [IPv6]:PORT, from the first token; false with why in `e`.
bool LireDestination(const Mots &mots, size_t *suivant, Destination *d, Explication *e);
// TCP has no option of its own.
inline bool LireOptionDestination(std::string_view, Destination *)
{
    return false;
}
// The settings a reason for an unknown one lists, and what more it says of
// a token that is no setting: nothing, for TCP.
constexpr char REGLAGES_CONNUS[] = "HOST:PORT first, then FIN=hh, LG=1|2, Q=ms, T=ms";
inline void ExpliquerMotPropre(std::string_view, Explication *) {}
// No address byte on TCP: the port names the PAD.
inline bool AvecAdresse(const Destination &)
{
    return false;
}

}  // namespace pilote_reel

#endif
